-- Shows every widget, fill, text effect and kind of clipping. The layout has one card for each family.

local CARD_PITCH = 360
local FILL_SECONDS = 4
local LIST_ROWS = 10000
local LIST_DEPTH = 101
local VERTICAL = 1

local MARKUP = [[<font size="24">Rich text wraps, and has <font color="#FFC85C"><b>many different</b></font> ]]
    .. [[<stroke color="#D04030" size="2"><i>styles</i></stroke>, with pictures ]]
    .. [[<sprite atlas="gallery" sprite="flag" width="28" height="28"/> and ]]
    .. [[<event id="1" param="link"><font color="#78C8FF"><u>links</u></font></event>.<br>]]
    .. [[<tweencolor color="#FF8070" color="#6ED7AA" druation="1">Its colours can change.</tweencolor></font>]]

local gallery = {}

-- The window while it is open, and a token for the visit that its layout is being loaded for.
local window, visit
local designBefore

local function find(path, component)
    local object = window.transform:Find(path).gameObject
    return component and object:GetComponent(component) or object
end

local function getRoot()
    return GameUIManager.instance.uiRoot:GetComponent("UIRoot")
end

-- Gives the root these settings, and answers those that it had.
local function setDesign(design)
    local root, before = getRoot(), {}
    for key, value in pairs(design) do
        before[key], root[key] = root[key], value
    end
    return before
end

-- Four cards by two, or two by four on an upright screen.
local function getColumnsAndRows()
    local screen = WexoTools.screenSize
    if screen.x > screen.y then
        return 4, 2
    end
    return 2, 4
end

local function arrangeCards()
    local columns, rows = getColumnsAndRows()
    for index = 0, window.transform.childCount - 1 do
        local x, y = index % columns - (columns - 1) / 2, (rows - 1) / 2 - math.floor(index / columns)
        window.transform:GetChild(index).localPosition = { x = x * CARD_PITCH, y = y * CARD_PITCH, z = 0 }
    end
end

local function addPolygon()
    local points = {}
    local function corner(index)
        local angle, radius = index * math.pi / 5, index % 2 == 0 and 40 or 18
        return { x = radius * math.sin(angle), y = radius * math.cos(angle) }
    end
    for index = 0, 9 do
        for _, point in ipairs({ { x = 0, y = 0 }, corner(index), corner(index + 1) }) do
            table.insert(points, point)
        end
    end
    local star = UIPolygon.Create(find("Pictures/polygon"), points)
    star.color, star.depth = { r = 1, g = 0.78, b = 0.36, a = 1 }, 4
end

local function addList()
    local function fillRow(_, index, label)
        label.text = ("Row %d of %d"):format(index + 1, LIST_ROWS)
    end
    local list = UIScrollViewSystem.Create(find("List/Holder"), { x = 300, y = 260 }, { x = 300, y = 58 }, LIST_ROWS,
        VERTICAL, find("List/Row"), fillRow, "Text|UILabel", 1)
    list.depth = LIST_DEPTH
end

local function showFill(amount)
    for _, name in ipairs({ "sideways", "upwards", "quarter", "half", "round" }) do
        find("Fills/" .. name, "UISprite").fillAmount = amount
    end
    find("Controls/Progress", "UIProgressBar").value = amount
end

local function connectControls()
    local presses = 0
    local button = find("Controls/Button", "UIButton")
    button:BindClickEvent(function()
        presses = presses + 1
        button.label.text = "Pressed " .. presses
    end)
    find("Controls/Slider", "UISlider"):OnValueChange(showFill)

    local rich = find("Writing/Rich", "UIRichlabel")
    rich.text = MARKUP
    rich:AddCallback(1, function(_, param) print("clicked", param) end)
end

local function build(layout)
    local root = GameUIManager.instance.uiRoot
    window = layout
    window.transform:SetParent(root.transform, false)
    Util.SetObjectAndChildrenLayer(window, root.layer)
    arrangeCards()
    addPolygon()
    addList()
    connectControls()
    print("window", "gallery")
end

function gallery.enter()
    local thisVisit = {}
    visit = thisVisit
    local columns, rows = getColumnsAndRows()
    designBefore = setDesign({
        manualWidth = columns * CARD_PITCH, manualHeight = rows * CARD_PITCH, fitWidth = true, fitHeight = true,
    })
    FerroEngine.Camera.main.backgroundColor = { r = 0.08, g = 0.1, b = 0.17, a = 1 }
    UIResourceManager.instance:LoadPrefab("Gallery", function(layout)
        if visit == thisVisit then
            build(layout)
        else
            FerroEngine.GameObject.Destroy(layout)
        end
    end, { "gallery" })
end

-- While the toggle is checked the slider moves by itself, and the fills follow it.
function gallery.update(seconds)
    if window and find("Controls/Toggle", "UIToggle").value then
        local slider = find("Controls/Slider", "UISlider")
        slider.value = (slider.value + seconds / FILL_SECONDS) % 1
    end
end

function gallery.leave()
    if window then
        FerroEngine.GameObject.Destroy(window)
    end
    window, visit = nil, nil
    setDesign(designBefore)
end

return gallery
