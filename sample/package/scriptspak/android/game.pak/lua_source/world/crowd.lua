-- The folk and the monsters of the map. Only those near the hero have an actor: the area of interest says who.

local Actor = require("world.Actor")
local effects = require("world.effects")
local looks = require("data.looks")
local models = require("world.models")
local overhead = require("ui.overhead")
local sounds = require("core.sounds")
local space = require("world.space")
local timers = require("core.timers")

local AOI_NPC = 2
-- A real game would keep these outside the picture. Here one can watch them work.
local ENTER_RADIUS, LEAVE_RADIUS = 16, 19
local STROLL = 2.5
local FULL_HEALTH = 100
local RETURN_SECONDS = 8

local FOLK = { kind = models.OTHER_ROLE, color = "#FFFFFF", speed = 2.6 }
local MONSTER = { kind = models.MONSTER, color = "#FFD0A8", speed = 1.6 }

local crowd = {}
local aoi = Aoi.GetInstance()
local members = {}

local function appear(member)
    local entry, breed = member.entry, member.breed
    member.health, member.rest = FULL_HEALTH, math.random() * 3
    member.actor = Actor.new({
        name = entry.name, nameColor = breed.color, kind = breed.kind, look = looks[entry.look],
        x = entry.x, y = entry.y, speed = breed.speed,
    })
    effects.play("puff", entry.x, entry.y)
end

local function vanish(member)
    effects.play("puff", member.actor.x, member.actor.y)
    member.actor:destroy()
    member.actor = nil
end

-- Makes the member's actor agree with where the hero is, and with whether it lives.
local function refresh(member)
    local belongs = member.isNear and not member.isBeaten
    if belongs and not member.actor then
        appear(member)
    elseif member.actor and not belongs then
        vanish(member)
    end
end

local function setNear(number, isNear)
    local member = members[number]
    print(isNear and "near" or "far", member.entry.name)
    member.isNear = isNear
    refresh(member)
end

function crowd.enter(data)
    aoi:SetRadis(AOI_NPC, ENTER_RADIUS, LEAVE_RADIUS)
    aoi:RegisterEnterCallBack(AOI_NPC, function(_, number) setNear(number, true) end)
    aoi:RegisterLeaveCallBack(AOI_NPC, function(_, number) setNear(number, false) end)
    for _, group in ipairs({ { data.folk, FOLK }, { data.monsters, MONSTER } }) do
        for _, entry in ipairs(group[1]) do
            table.insert(members, { entry = entry, breed = group[2] })
            aoi:AddEntity(false, AOI_NPC, #members, Vector2(entry.x, entry.y))
        end
    end
end

local function present()
    local list = {}
    for _, member in ipairs(members) do
        if member.actor and member.actor.isReady then
            table.insert(list, member)
        end
    end
    return list
end

function crowd.leave()
    for _, member in ipairs(members) do
        if member.actor then
            member.actor:destroy()
        end
    end
    members = {}
end

function crowd.update(seconds)
    for _, member in ipairs(present()) do
        member.rest = member.rest - seconds
        if member.rest < 0 then
            member.rest = 3 + math.random() * 4
            local home = member.entry
            member.actor:walkTo(home.x + STROLL * (math.random() * 2 - 1), home.y + STROLL * (math.random() - 0.5))
        end
        member.actor:update(seconds)
    end
end

-- The actor shown at a pixel, and what it has to say unless it is a monster.
function crowd.pick(pixel)
    local keys = ModelDataManager.GetInstance():GetHitEntitysByScreenPos(Vector3(pixel.x, pixel.y, 0), {})
    for _, member in ipairs(present()) do
        for index = 0, keys.Length - 1 do
            if keys[index] == member.actor.model:GetSceneKey() then
                return member.actor, member.entry.line
            end
        end
    end
end

local function hurt(member, damage, isCritical)
    local actor = member.actor
    print("hit", actor.name)
    member.health = member.health - damage
    actor.plate:showHealth(member.health / FULL_HEALTH)
    actor.model:SetBlinkEffect(0.25, 1.6)
    effects.play("hit", actor.x, actor.y)
    sounds.play("hit")
    overhead.float(actor.x, actor.y - actor.look.height, damage, isCritical and "critical" or "damage")
end

-- Hurts the monsters around a place, each by what `roll` answers. Answers how many it has beaten.
function crowd.strike(place, radius, roll)
    local beaten = 0
    for _, member in ipairs(present()) do
        if member.breed == MONSTER and space.distance(place, member.actor) <= radius then
            hurt(member, roll())
            if member.health <= 0 then
                beaten, member.isBeaten = beaten + 1, true
                refresh(member)
                timers.after(RETURN_SECONDS, function()
                    member.isBeaten = false
                    refresh(member)
                end)
            end
        end
    end
    return beaten
end

return crowd
