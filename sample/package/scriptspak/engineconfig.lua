-- The runtime's switches. A switch is on when it is 1.
ConfigTable = {
    open_lua_print = 1,
    check_md5 = 1,

    EngineModule = {
        atlas_min_cache = 30,
        atlas_max_cache = 120,
        icon_cache = 30,
        force_default_font_name = "",
        label_standard_char = "",
    },
    PrintModule = {
        error_printer = 1,
        out_to_console = 1,
        out_to_file = 1,
    },
    LuaPakPathModule = { pakName = "game.pak/news.pak" },
    GameView = { width = 1440, height = 720 },
}
