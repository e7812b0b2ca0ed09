-- The game's look, as short ways to make widgets. Each is put in front of those made before it. Places are from the
-- parent's middle, with y upwards, in the units of a 1440 by 720 screen.

local ATLAS = "common"
local SLICED = 1
local CLAMP_TEXT = 1
local OUTLINE = 4
local ANCHORED, EVERY_FRAME = 1, 1

local widgets = {
    TOP_LEFT = 0, LEFT = 3, RIGHT = 5, BOTTOM_LEFT = 6, BOTTOM_RIGHT = 8,
    INK = "#2B2140", PAPER = "#FFF6E0", GOLD = "#FFD76E", FAINT = "#B9B6D3",
}

local function place(widget, x, y)
    widget.transform.localPosition = Vector3(x, y, 0)
    return widget
end

-- For what lives outside the windows.
function widgets.panel(depth)
    local panel = UIPanel.Create(GameUIManager.instance.uiRoot)
    panel.depth = depth
    return panel.gameObject
end

-- An object that stays at a place of the screen, whatever its shape: 0, 0 is bottom left, and 1, 1 top right.
function widgets.corner(root, x, y)
    local widget = UIWidget.Create(root)
    for side, share in pairs({ leftAnchor = x, rightAnchor = x, bottomAnchor = y, topAnchor = y }) do
        local anchor = widget[side]
        anchor.target, anchor.relative = root.transform, share
        anchor.absolute = (side == "leftAnchor" or side == "bottomAnchor") and -1 or 1
    end
    widget.anchorType, widget.updateAnchors = ANCHORED, EVERY_FRAME
    return widget.gameObject
end

function widgets.picture(parent, name, x, y, width, height)
    local sprite = UISprite.Create(name, parent, ATLAS, name)
    sprite.PerfectAfterLoad = false
    sprite.width, sprite.height = width, height or width
    return place(sprite, x, y)
end

-- A picture whose border keeps its size.
function widgets.frame(parent, name, x, y, width, height)
    local sprite = widgets.picture(parent, name, x, y, width, height)
    sprite.type = SLICED
    return sprite
end

-- Touches on it no longer reach what lies behind. `onClick` is optional.
function widgets.catchTouches(widget, onClick)
    WexoTools.AddWidgetCollider(widget.gameObject)
    UIEventListener.Get(widget.gameObject).on_click = onClick
    return widget
end

-- `style` may hold a color, an outline's colour and a pivot.
function widgets.text(parent, text, size, x, y, style)
    style = style or {}
    local label = UILabel.Create(parent, text, size)
    label.color = Color(style.color or widgets.PAPER)
    if style.pivot then
        label.pivot = style.pivot
    end
    if style.outline then
        label.effectStyle, label.effectColor, label.effectOutlineDilate = OUTLINE, Color(style.outline), 2
    end
    return place(label, x, y)
end

local function button(name, parent, sprite, x, y, width, height, onClick)
    local made = UIButton.Create(name, parent, ATLAS, sprite, "", width, height, true)
    made:BindClickEvent(function() onClick() end)
    return place(made, x, y)
end

function widgets.button(parent, text, x, y, width, height, onClick)
    local made = button(text, parent, "button", x, y, width, height, onClick)
    made.sprite.type = SLICED
    widgets.text(made.gameObject, text, math.floor(height * 0.45), 0, 2, { color = "#5A3418" })
    return made
end

function widgets.roundButton(parent, icon, x, y, size, onClick)
    local made = button(icon, parent, "disc", x, y, size, size, onClick)
    widgets.picture(made.gameObject, icon, 0, 0, math.floor(size * 0.66))
    return made
end

function widgets.input(parent, placeholder, limit, x, y, width, height)
    local box = widgets.catchTouches(widgets.frame(parent, "well", x, y, width, height)).gameObject
    box.name = "Input"
    local size = math.floor(height / 2)
    local label = widgets.text(box, placeholder, size, 14 - width / 2, 0, { pivot = widgets.LEFT })
    label.overflowMethod, label.width, label.height = CLAMP_TEXT, width - 28, math.floor(size * 1.5)
    local input = box:AddComponent("UIInput")
    input.label, input.characterLimit = label, limit
    return input
end

function widgets.destroy(object)
    FerroEngine.Object.Destroy(object)
end

return widgets
