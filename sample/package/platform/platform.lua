-- What differs from one channel's package to the next. The client reads it before anything else.
PlatformTable = {
    common = {
        ditch_name = "sample",
        login_mode = 0,
        sdk_version = "1.0",

        -- In review mode the client asks no server and starts from the files in its package.
        is_ios_shenhe = 1,
        plat_url = "http://127.0.0.1/",
    },
}
