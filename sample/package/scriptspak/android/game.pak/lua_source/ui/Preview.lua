-- A model of its own that looks like the hero, filmed onto a sprite. Dragging turns it.

local models = require("world.models")

local FACING = 20
-- The camera shows three times this above and below its middle.
local CAMERA_SIZE = 0.75
local CAMERA_OFFSET = Vector3(0, 1.45, 0)
-- Pixels a unit of the UI, which smooths the edges.
local SHARPNESS = 2

local Preview = {}
Preview.__index = Preview

function Preview.new(parent, look, x, y, width, height)
    local self = setmetatable({}, Preview)
    self.model = models.create(models.OTHER_ROLE, look, function()
        local sprite = UISprite.Create("Preview", parent)
        sprite.transform.localPosition, sprite.depth = Vector3(x, y, 0), 100
        self.model:SetRotateByEuler(Vector3(0, FACING, 0))
        self.avatar = AvatarManager.GetInstance():CreateAvatar(self.model, width, height, CAMERA_SIZE, false, false, SHARPNESS)
        self.avatar:SetUiSprite(sprite, true)
        self.avatar:CreateAvatarPreview(sprite)
        self.avatar:SetCameraPosition(CAMERA_OFFSET)
    end)
    return self
end

function Preview:isReady()
    return self.avatar ~= nil
end

function Preview:wear(slot, part, onDone)
    models.wear(self.model, slot, part, function()
        self.avatar:RefreshAvatar()
        onDone()
    end)
end

function Preview:destroy()
    if self.avatar then
        self.avatar:Destroy()
    end
    self.model:Destroy()
end

return Preview
