-- The functions that the runtime calls. This file runs once, however often the resources are updated.

local connection = require("net.connection")
local director = require("director")
local sounds = require("core.sounds")
local timers = require("core.timers")
local windows = require("ui.windows")

-- A phone has shown the update screen, and the other variants the progress screen of the first scene.
local function closeLoadingScreen()
    if UILoadPanel.Instance then
        UILoadPanel.Instance:Destroy()
        PlatformSDK.GetInstance():ShowLoadCircle(false)
    end
    local firstScreen = FerroEngine.GameObject.Find("FirstScreenCamera")
    if firstScreen then
        Util.LuaSetFirstScreenCtrlProgress(1)
        FerroEngine.GameObject.Destroy(firstScreen)
    end
end

function start()
    print("start")
    closeLoadingScreen()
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
    closeLoadingScreen()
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
