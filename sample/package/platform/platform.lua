-- What differs from one channel's package to the next. The client reads it before anything else.

-- A real game writes its server's address here. The sample's server takes a free port, which ./run passes on.
local server = os.getenv("FERRO_SAMPLE_SERVER")

PlatformTable = {
    common = {
        ditch_name = "sample",
        login_mode = 0,
        sdk_version = "1.0",
        config_url = server,
        config_url2 = server,
        plat_url_device_static = server and server:gsub("/config$", "/records"),

        -- In review mode the client asks no server and starts from the files in its package.
        is_ios_shenhe = server and 0 or 1,
        plat_url = "http://127.0.0.1/",

        -- For the browser and mini-game variants, which have a progress screen in place of the update.
        remote_version_url = server and server:gsub("/config$", "/web"),
        game_socket = os.getenv("FERRO_SAMPLE_SOCKET"),
        luaLoadingPercentage = 0.1,
        FirstLoadingDesc = { "Welcome", "Fetching the scripts", "Almost there" },
        SecondLoadingDesc = { "Welcome back", "Almost there" },
    },
}
