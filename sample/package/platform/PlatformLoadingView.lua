-- The update screen. It runs before the script packages are open, so it can require nothing.

platform_update_setting = { platform_time_step = 0.02, platform_slider_step = 0.05 }

default_language = "en"
LoadingModule_en = {
    first_enter_game = "The first start takes a little longer",
    request_mobile_config = "Asking for updates",
    resource_check = "Checking the resources",
    confirm_update_tips = "There is no Wi-Fi. Download over mobile data?",
    downing_files = "Downloading",
    downloading_tips1 = "",
    downloading_tips2 = " of ",
    downloading_tips3 = " MB at ",
    downloading_tips4 = " KB/s",
    extracting_file = "Extracting",
    enter_game = "Entering the game",

    error_code = "Error code",
    request_config_error = "The server does not answer",
    diff_file_error = "The server cannot tell what has changed",
    force_update = "This version of the game is too old",
    file_download_error = "A download failed",
    file_download_timeout = "A download took too long",
    file_md5_not_match = "A file arrived damaged",
    server_updating = "The server is being updated; please try again soon",
    extract_error = "The files cannot be extracted",
    wifi_error = "There is no network",
    no_space_error = "There is not enough free space",
    sd_card_unmount = "The storage cannot be written to",
    cancel_update_error = "The update was cancelled",
}

local INFO = 4

local function report(text)
    BLog.LuaLog(INFO, "[loading view] " .. tostring(text))
end

function OpenPlatformLoadingView() report("opened") end
function ClosePlatformLoadingView() report("closed") end
function SetPlatformProcess(progress) report(("%d%%"):format(progress * 100)) end
function ResetPlatformProcessbar() SetPlatformProcess(0) end

ShowPlatformTopTips = report
ShowPlatformUpdateTips = report
ShowPlatformErrTips = report
ShowPlatformSimpleTipsPanel = report
function ClosePlatformSimpletipsPanel() end
