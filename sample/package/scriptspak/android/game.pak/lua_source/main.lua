-- The functions that the runtime calls. This file runs once, however often the resources are updated.

local connection = require("net.connection")
local director = require("director")
local sounds = require("core.sounds")
local timers = require("core.timers")
local windows = require("ui.windows")

function start()
    print("start")
    UILoadPanel.Instance:Destroy()
    PlatformSDK.GetInstance():ShowLoadCircle(false)
end

function OnCreateUiManager()
    print("OnCreateUiManager")
    UIButton.onPlayDefaultSound = function() sounds.play("click") end
    local first = PlatformSDK.GetInstance():CallPlatformFunc("GetSampleScene", "", "")
    director.show(first ~= "" and first or "login")
end

function update(seconds)
    connection.update()
    timers.update(seconds)
    director.tell("update", seconds)
end

OnWindowLoadCallback = windows.onLoaded
OnWindowDisplay = windows.onShown

OnNetAsyncConnected = connection.onConnected
OnNetRecv = connection.onMessage
OnNetDisconnect = connection.onDisconnected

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
    connection.close()
    print("Stop")
end

PlatformInterface = {
    CallScriptFunc = function(message)
        print("the host says", message)
    end,
}
