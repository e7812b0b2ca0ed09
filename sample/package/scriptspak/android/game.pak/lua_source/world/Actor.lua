-- Someone on the map: a model with a name over it, who can walk.

local models = require("world.models")
local overhead = require("ui.overhead")
local paths = require("world.paths")
local space = require("world.space")

local Actor = {}
Actor.__index = Actor

-- `self` brings name, nameColor, kind, look, x, y and speed.
function Actor.new(self)
    setmetatable(self, Actor)
    self.way, self.facing = {}, space.toDirection(0.3, 1)
    self.plate = overhead.addPlate(self.name, self.nameColor)
    self.model = models.create(self.kind, self.look, function()
        self.isReady = true
        self.model:SetRotateByEuler(Vector3(space.LEAN, 0, 0))
        self.model:ImmediateDir(self.facing)
        self.model:OpenCircleShadow(true)
        self:show()
    end)
    return self
end

function Actor:destroy()
    self:dismount()
    self.plate:destroy()
    self.model:Destroy()
end

-- `onArrival` is optional. It is dropped when another walk begins.
function Actor:walkTo(x, y, onArrival)
    self.way, self.onArrival = paths.find(Vector2(self.x, self.y), Vector2(x, y)), onArrival
end

function Actor:stop()
    self.way, self.onArrival = {}, nil
end

-- Plays an animation once, in place of standing and running. Walking waits for it.
function Actor:act(animation)
    self.busy, self.animation = self.model:GetAnimateLength(animation), animation
    self.model:PlayAnimation(animation)
end

function Actor:mount(look)
    self.mountLook = look
    self.mountModel = models.create(models.MOUNT, look, function()
        self.isRiding = self.model:BindMount(self.mountModel, Vector3(0, 0, 0))
        self.model:OpenCircleShadow(false)
        self.mountModel:OpenCircleShadow(true)
        models.loop(self.model, "ride")
        self.animation = nil
    end)
end

function Actor:dismount()
    if self.mountModel then
        self.model:UnBindMount()
        self.model:OpenCircleShadow(true)
        self.mountModel:Destroy()
        self.mountModel, self.isRiding, self.animation = nil, false, nil
    end
end

function Actor:walk(distance)
    while distance > 0 and #self.way > 0 do
        local goal = self.way[#self.way]
        local left = space.distance(self, goal)
        if left > 0 then
            local dx, dy, step = (goal.x - self.x) / left, (goal.y - self.y) / left, math.min(distance, left)
            self.x, self.y = self.x + dx * step, self.y + dy * step
            self.model:SmoothDir(space.toDirection(dx, dy))
        end
        if left <= distance then
            table.remove(self.way)
        end
        distance = distance - left
    end
end

function Actor:show()
    -- A rider moves and turns its mount.
    self.model:SetPosition(space.toPosition(self.x, self.y))
    self.plate:moveTo(self.x, self.y - (self.isRiding and self.mountLook or self.look).height)

    local animation = #self.way > 0 and "run" or "stat"
    if not self.busy and animation ~= self.animation then
        self.animation = animation
        models.loop(self.isRiding and self.mountModel or self.model, animation)
    end
end

function Actor:update(seconds)
    if not self.isReady then
        return
    end
    if self.busy then
        self.busy = self.busy > seconds and self.busy - seconds or nil
    else
        self:walk(self.speed * seconds)
    end
    self:show()

    local onArrival = #self.way == 0 and self.onArrival
    if onArrival then
        self.onArrival = nil
        onArrival()
    end
end

return Actor
