-- The game itself: the hero on one map after the other.

local bag = require("ui.bag")
local camera = require("world.camera")
local chat = require("ui.chat")
local connection = require("net.connection")
local crowd = require("world.crowd")
local curtain = require("ui.curtain")
local hero = require("world.hero")
local hud = require("ui.hud")
local map = require("world.map")
local maps = require("data.maps")
local messages = require("net.messages")
local overhead = require("ui.overhead")
local sounds = require("core.sounds")
local timers = require("core.timers")
local windows = require("ui.windows")

local AOI_DOOR = 3
local GATE_RADIUS = 1.4
-- The camera looks at the hero's chest, not at the feet.
local EYE_LEVEL = 1

local world = {}
local aoi = Aoi.GetInstance()
local here -- The entry of data/maps.lua, while the hero is on its map.

local function leaveMap()
    if here then
        here = nil
        timers.clear()
        aoi:ClearAll()
        windows.close(bag)
        crowd.leave()
        hero.leave()
        overhead.clear()
    end
end

local function travel(name, place)
    curtain.close(maps[name].title, function()
        leaveMap()
        map.load(name, place.x, place.y - EYE_LEVEL, function()
            here = maps[name]
            hero.enter(place.x, place.y)
            crowd.enter(here)
            aoi:AddEntity(false, AOI_DOOR, 1, Vector2(here.gate.x, here.gate.y))
            hud.showMap(name, here)
            curtain.open()
            print("arrived", name)
        end)
    end)
end

local function onClick(pixel)
    local other, line = crowd.pick(pixel)
    if not other then
        hero.walkTo(camera.toMap(pixel))
    elseif line then
        hero.approach(other, function() chat.add(other.name, line) end)
    else
        hero.approach(other, hero.whirl)
    end
end

function world.enter(playersOnline)
    windows.open(hud)
    windows.open(chat)
    chat.add("", (require("news")))
    chat.add("", connection.isOnline() and "Players online: " .. playersOnline or "There is no server, so you play alone.")
    connection.on(messages.heard, chat.add)

    InputEventManager.GetInstance().onClick = function(pixel)
        if here then
            onClick(pixel)
        end
    end
    aoi:SetEnable(true)
    aoi:SetRadis(AOI_DOOR, GATE_RADIUS, 2 * GATE_RADIUS)
    aoi:RegisterEnterCallBack(AOI_DOOR, function()
        sounds.play("gate")
        travel(here.gate.to, here.gate.arrival)
    end)
    travel("meadow", maps.meadow.start)
end

function world.update(seconds)
    if here then
        hero.update(seconds)
        crowd.update(seconds)
        local x, y = hero.getPlace()
        camera.follow(x, y - EYE_LEVEL, seconds)
        hud.update()
    end
    map.update()
end

function world.leave()
    leaveMap()
    map.leave()
    windows.close(hud)
    windows.close(chat)
    connection.on(messages.heard, nil)
    InputEventManager.GetInstance().onClick = nil
end

return world
