-- The update screen. It runs before the script packages are open, so it can require nothing.

platform_update_setting = { platform_time_step = 0.02, platform_slider_step = 0.05 }

default_language = "en"
LoadingModule_en = {
    enter_game = "Entering the game",
    error_code = "Error code",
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
