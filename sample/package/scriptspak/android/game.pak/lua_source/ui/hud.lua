-- What is always on the screen: the player's purse, the minimap and the buttons.

local bag = require("ui.bag")
local hero = require("world.hero")
local player = require("data.player")
local widgets = require("ui.widgets")
local windows = require("ui.windows")

local FILLED = 3
local MINIMAP = { x = -112, y = -112, width = 176 }

local hud = { name = "hud", depth = 10 }
local parts, mapName, mapData

local function buildPurse(corner)
    widgets.frame(corner, "panel", 150, -56, 220, 76)
    widgets.picture(corner, "disc", 58, -56, 92)
    widgets.picture(corner, "portrait", 58, -56, 68)
    widgets.text(corner, player.name, 22, 114, -42, { pivot = widgets.LEFT })
    widgets.picture(corner, "coin", 125, -71, 26)
    parts.gold = widgets.text(corner, "", 19, 143, -71, { pivot = widgets.LEFT, color = widgets.GOLD })
end

local function buildMinimap(corner)
    widgets.catchTouches(widgets.frame(corner, "panel", MINIMAP.x, -98, 200, 172))
    parts.title = widgets.text(corner, "", 18, MINIMAP.x, -36, { color = widgets.GOLD })
    parts.minimap = UITexture.Create("meadow", corner, "minimaps")
    parts.minimap.depth = parts.title.depth
    parts.minimap.transform.localPosition = Vector3(MINIMAP.x, MINIMAP.y, 0)
    parts.gate = widgets.picture(parts.minimap.gameObject, "gem", 0, 0, 16)
    parts.dot = widgets.picture(parts.minimap.gameObject, "dot", 0, 0, 14)
end

local function buildButtons(corner)
    local function add(icon, caption, x, y, size, onClick)
        local button = widgets.roundButton(corner, icon, x, y, size, onClick)
        widgets.text(corner, caption, 17, x, y - size / 2 - 4, { outline = widgets.INK })
        return button.gameObject
    end
    add("bag", "Bag", -320, 70, 84, function() windows.open(bag) end)
    add("ram", "Ride", -220, 70, 84, hero.toggleMount)
    parts.cooldown = widgets.picture(add("whirl", "Whirl", -92, 92, 128, hero.whirl), "shade", 0, 0, 112)
    parts.cooldown.type, parts.cooldown.fillAmount = FILLED, 0
end

local function putOnMinimap(widget, x, y)
    local scale = MINIMAP.width / mapData.width
    widget.transform.localPosition = Vector3((x - mapData.width / 2) * scale, (mapData.height / 2 - y) * scale, 0)
end

function hud.build(root)
    parts = {}
    buildPurse(widgets.corner(root, 0, 1))
    buildMinimap(widgets.corner(root, 1, 1))
    buildButtons(widgets.corner(root, 1, 0))
    if mapName then
        hud.showMap(mapName, mapData)
    end
end

function hud.close()
    parts = nil
end

function hud.showMap(name, data)
    mapName, mapData = name, data
    if parts then
        parts.title.text, parts.minimap.TextureName = data.title, name
        parts.minimap:SetSize(MINIMAP.width, MINIMAP.width * data.height / data.width)
        putOnMinimap(parts.gate, data.gate.x, data.gate.y)
    end
end

function hud.update()
    if parts then
        parts.gold.text = tostring(player.gold)
        parts.cooldown.fillAmount = hero.getCooldown()
        putOnMinimap(parts.dot, hero.getPlace())
    end
end

return hud
