-- The functions that the runtime calls. This file runs once, however often the resources are updated.

local director = require("director")

function start()
    print("start")
    UILoadPanel.Instance:Destroy()
    PlatformSDK.GetInstance():ShowLoadCircle(false)
end

function OnCreateUiManager()
    print("OnCreateUiManager")
    director.show(PlatformSDK.GetInstance():CallPlatformFunc("GetSampleScene", "", ""))
end

function update(seconds)
    director.tell("update", seconds)
end

function OnNetRecv(...)
    director.tell("receive", ...)
end

function ReConnectSuccess()
    print("ReConnectSuccess")
    UILoadPanel.Instance:Destroy()
    PlatformSDK.GetInstance():ShowLoadCircle(false)
end

function OnBackstageFlag(hidden)
    print(hidden and "put away" or "brought back")
end

function OnLowMemory()
    collectgarbage()
end

function Stop()
    director.tell("leave")
    print("Stop")
end

PlatformInterface = {
    CallScriptFunc = function(message)
        print("the host says", message)
    end,
}
