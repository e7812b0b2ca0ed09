-- What floats over the map: names, health bars and numbers.

local space = require("world.space")
local widgets = require("ui.widgets")

local DEPTH = 1
local BAR_WIDTH = 52
local FLOAT_SECONDS = 1
local STYLES = {
    damage = { size = 30, color = "#FFFFFF", outline = "#8A2B3C" },
    critical = { size = 42, color = "#FFE25A", outline = "#A83A1E" },
    reward = { size = 24, color = "#FFD76E", outline = widgets.INK },
}

local overhead = {}
local root

local function curve(keys)
    local made = FerroEngine.AnimationCurve.New()
    for index = 1, #keys, 2 do
        made:AddKey(keys[index], keys[index + 1])
    end
    return made
end

local RISE = curve({ 0, 10, 0.3, 62, 1, 84 })
local POP = curve({ 0, 0.5, 0.1, 1.35, 0.25, 1, 1, 1 })
local FADE = curve({ 0, 1, 0.65, 1, 1, 0 })
local DRIFTS = { curve({ 0, 0, 0.4, -34, 1, -44 }), curve({ 0, 0, 0.4, 34, 1, 44 }) }
local floated = 0

-- A widget that stays over a place of the map.
local Plate = {}
Plate.__index = Plate

local function newPlate()
    root = root or widgets.panel(DEPTH)
    local plate = { anchor = FerroEngine.GameObject.New("Plate"), object = UIWidget.Create(root).gameObject }
    UIFollowTarget.Create(plate.object.transform, plate.anchor.transform)
    plate.object:SetActive(false)
    return setmetatable(plate, Plate)
end

function Plate:moveTo(x, y)
    self.anchor.transform.position = space.toWorld(x, y)
    self.object:SetActive(true)
end

function Plate:showHealth(share)
    if not self.bar then
        widgets.frame(self.object, "white", 0, -2, BAR_WIDTH + 4, 9).color = Color(widgets.INK)
        self.bar = widgets.frame(self.object, "white", 0, -2, BAR_WIDTH, 5)
        self.bar.color, self.bar.pivot = Color("#FF6B6B"), widgets.LEFT
    end
    self.bar.width = math.max(share, 0) * BAR_WIDTH
end

function Plate:destroy()
    widgets.destroy(self.object)
    widgets.destroy(self.anchor)
end

function overhead.addPlate(name, color)
    local plate = newPlate()
    widgets.text(plate.object, name, 17, 0, 14, { color = color, outline = widgets.INK })
    return plate
end

function overhead.float(x, y, text, styleName)
    local plate, style = newPlate(), STYLES[styleName]
    plate:moveTo(x, y)
    floated = floated + 1
    local label = widgets.text(plate.object, tostring(text), style.size, 0, 0, style)
    HUDText.begin(label.gameObject, FLOAT_SECONDS, DRIFTS[floated % #DRIFTS + 1], RISE, POP, FADE, function()
        plate:destroy()
    end)
end

function overhead.clear()
    if root then
        widgets.destroy(root)
        root = nil
    end
end

return overhead
