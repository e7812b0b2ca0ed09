-- The player's character, and what the player can have it do.

local Actor = require("world.Actor")
local crowd = require("world.crowd")
local effects = require("world.effects")
local looks = require("data.looks")
local models = require("world.models")
local overhead = require("ui.overhead")
local player = require("data.player")
local sounds = require("core.sounds")
local space = require("world.space")
local timers = require("core.timers")

local AOI_MAIN_ROLE = 1
local WALKING_SPEED, RIDING_SPEED = 6.5, 11
local ARMS_LENGTH = 1.8
local WHIRL = { radius = 3.6, cooldown = 1.2, strikes = { 0.2, 0.42 } }
local CRITICAL_CHANCE = 0.25
local BOUNTY = 12

local hero = {}
local aoi = Aoi.GetInstance()
local actor, watcher
local cooldown = 0

function hero.enter(x, y)
    actor = Actor.new({
        name = player.name, nameColor = "#A8F0FF", kind = models.MAIN_ROLE, look = player.look,
        x = x, y = y, speed = WALKING_SPEED,
    })
    watcher = aoi:AddEntity(true, AOI_MAIN_ROLE, 1, Vector2(x, y))
end

function hero.leave()
    actor:destroy()
end

function hero.update(seconds)
    cooldown = math.max(cooldown - seconds, 0)
    actor.speed = actor.isRiding and RIDING_SPEED or WALKING_SPEED
    actor:update(seconds)
    aoi:EntityUpdate(watcher, Vector2(actor.x, actor.y))
end

function hero.getPlace()
    return actor.x, actor.y
end

function hero.walkTo(x, y)
    actor:walkTo(x, y)
    if actor.way[1] then
        effects.play("marker", actor.way[1].x, actor.way[1].y)
    end
end

function hero.approach(other, onArrival)
    local share = math.max(1 - ARMS_LENGTH / space.distance(actor, other), 0)
    actor:walkTo(actor.x + (other.x - actor.x) * share, actor.y + (other.y - actor.y) * share, onArrival)
end

local function rollDamage()
    local isCritical = math.random() < CRITICAL_CHANCE
    return math.random(22, 34) * (isCritical and 2 or 1), isCritical
end

local function strike()
    local gold = crowd.strike(actor, WHIRL.radius, rollDamage) * BOUNTY
    if gold > 0 then
        player.gold = player.gold + gold
        overhead.float(actor.x, actor.y - actor.look.height, "+" .. gold .. " gold", "reward")
        sounds.play("coin")
    end
end

function hero.whirl()
    if cooldown > 0 or not actor.isReady then
        return
    end
    cooldown = WHIRL.cooldown
    actor:dismount()
    actor:stop()
    actor:act("whirl")
    effects.play("whirl", actor.x, actor.y)
    sounds.play("whirl")
    for _, seconds in ipairs(WHIRL.strikes) do
        timers.after(seconds, strike)
    end
end

-- From 1, just after a whirl, down to 0.
function hero.getCooldown()
    return cooldown / WHIRL.cooldown
end

function hero.toggleMount()
    if not actor.isReady or actor.busy then
        return
    end
    effects.play("puff", actor.x, actor.y)
    sounds.play("mount")
    if actor.mountModel then
        actor:dismount()
    else
        actor:mount(looks.ram)
    end
end

function hero.wear(slot, part, onDone)
    player.look.parts[slot] = part
    models.wear(actor.model, slot, part, function()
        -- The model has a new object, which knows nothing of what the old one played.
        actor.animation = nil
        if actor.isRiding then
            models.loop(actor.model, "ride")
        end
        print("wearing", part)
        onDone()
    end)
end

return hero
