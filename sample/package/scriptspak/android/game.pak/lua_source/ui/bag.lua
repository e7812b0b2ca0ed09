-- The bag: thousands of items in a list that recycles a few rows, beside the hero in what it wears.

local Preview = require("ui.Preview")
local hero = require("world.hero")
local player = require("data.player")
local widgets = require("ui.widgets")
local windows = require("ui.windows")

local COLUMNS, CELL = 6, 84
local LIST = { x = 180, y = 14, height = 378 }
local STAGE = { x = -268, width = 340 }
local VERTICAL = 1
local UI_CAMERA_SIZE = 1

local bag = { name = "bag", depth = 30 }
local caption, preview
local changesUnderWay

local function onChanged()
    changesUnderWay = changesUnderWay - 1
end

local function choose(item)
    local kind = item.kind
    print("item", kind.name)
    caption.text = ("[%s]%s %s[-]  x %d"):format(item.grade.color:sub(2), item.grade.name, kind.name, item.count)
    -- A model takes one change at a time.
    if kind.slot and changesUnderWay <= 0 and preview:isReady() and player.look.parts[kind.slot] ~= kind.icon then
        changesUnderWay = 2
        hero.wear(kind.slot, kind.icon, onChanged)
        preview:wear(kind.slot, kind.icon, onChanged)
    end
end

-- Answers the row that the list copies, and the names of the widgets that fillRow wants.
local function buildRow(root)
    local row, lookup = UIWidget.Create(root), {}
    row.width, row.height = COLUMNS * CELL, CELL
    for column = 1, COLUMNS do
        local x = (column - (COLUMNS + 1) / 2) * CELL
        local slot = widgets.catchTouches(widgets.frame(row.gameObject, "slot", x, 0, CELL - 6))
        -- What takes touches inside a cell must hand its drags on to the list.
        slot.gameObject:AddComponent("UIDragScrollView")
        local icon = widgets.picture(row.gameObject, "gem", x, 2, 58)
        local count = widgets.text(row.gameObject, "", 17, x + 32, -24, { pivot = widgets.RIGHT, outline = widgets.INK })
        slot.name, icon.name, count.name = "Slot" .. column, "Icon" .. column, "Count" .. column
        slot.depth, icon.depth, count.depth = 1, 2, 3
        table.insert(lookup, ("%s|UISprite:%s|UISprite:%s|UILabel"):format(slot.name, icon.name, count.name))
    end
    row.gameObject:SetActive(false)
    return row.gameObject, table.concat(lookup, ":")
end

local function fillRow(_, row, ...)
    for column = 1, COLUMNS do
        local slot, icon, count = select(3 * column - 2, ...)
        local item = player.bag[row * COLUMNS + column]
        slot.color, icon.spriteName = Color(item.grade.color), item.kind.icon
        count.text = item.count > 1 and tostring(item.count) or ""
        UIEventListener.Get(slot.gameObject).on_click = function() choose(item) end
    end
end

local function buildList(root)
    widgets.frame(root, "well", LIST.x, LIST.y, COLUMNS * CELL + 16, LIST.height + 16)
    local row, lookup = buildRow(root)
    local list = UIScrollViewSystem.Create(root, Vector2(COLUMNS * CELL, LIST.height), Vector2(COLUMNS * CELL, CELL),
        #player.bag / COLUMNS, VERTICAL, row, fillRow, lookup, UI_CAMERA_SIZE)
    list.transform.localPosition = Vector3(LIST.x, LIST.y, 0)
    list.depth = bag.depth + 1
end

function bag.build(root)
    local function close() windows.close(bag) end
    changesUnderWay = 0
    widgets.catchTouches(widgets.frame(root, "white", 0, 0, 8000), close).color = Color("#14102890")
    widgets.catchTouches(widgets.frame(root, "panel", 0, 10, 940, 540))
    widgets.text(root, "Bag", 32, -436, 242, { pivot = widgets.LEFT, color = widgets.GOLD })
    widgets.text(root, #player.bag .. " items", 18, -80, 236, { pivot = widgets.LEFT, color = widgets.FAINT })
    widgets.roundButton(root, "cross", 432, 244, 48, close)
    caption = widgets.text(root, "Drag the list. Click clothes to wear them.", 20, LIST.x, -218)
    buildList(root)

    widgets.frame(root, "well", STAGE.x, LIST.y, STAGE.width, LIST.height + 16)
    widgets.picture(root, "stage", STAGE.x, LIST.y, STAGE.width, LIST.height)
    widgets.text(root, player.name, 22, STAGE.x, -218)
    preview = Preview.new(root, player.look, STAGE.x, LIST.y, STAGE.width, LIST.height)
end

function bag.close()
    preview:destroy()
end

return bag
