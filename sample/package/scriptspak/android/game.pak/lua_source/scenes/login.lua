-- Asks for a name, while the camera drifts over the village.

local camera = require("world.camera")
local connection = require("net.connection")
local curtain = require("ui.curtain")
local director = require("director")
local form = require("ui.login")
local map = require("world.map")
local messages = require("net.messages")
local player = require("data.player")
local windows = require("ui.windows")

local VIEW = { x = 33, y = 31, sway = 6, seconds = 60 }

local login = {}
local elapsed

function login.enter()
    print((require("news")))
    elapsed = nil
    curtain.close()
    map.load("meadow", VIEW.x, VIEW.y, function()
        elapsed = 0
        windows.open(form, player.name, function(name)
            player.name = name
            connection.login(name)
        end)
        curtain.open()
    end)
    connection.on(messages.welcome, function(playersOnline)
        director.show("world", playersOnline)
    end)
end

function login.update(seconds)
    if elapsed then
        elapsed = elapsed + seconds
        camera.moveTo(VIEW.x + VIEW.sway * math.sin(2 * math.pi * elapsed / VIEW.seconds), VIEW.y)
    end
    map.update()
end

function login.leave()
    connection.on(messages.welcome, nil)
    -- The map stays until the next scene has drawn the curtain over it.
    windows.close(form)
end

return login
