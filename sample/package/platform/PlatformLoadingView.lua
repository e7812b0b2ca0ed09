-- The update screen. It runs before the script packages are open, so it can require nothing.

platform_update_setting = { platform_time_step = 0.02, platform_slider_step = 0.05 }

default_language = "en"
LoadingModule_en = {
    first_enter_game = "The first start takes a little longer",
    request_mobile_config = "Asking for updates",
    resource_check = "Checking the resources",
    confirm_update_tips = "There is no Wi-Fi. Download over mobile data?",
    downing_files = "Downloading",
    downloading_tips1 = "",
    downloading_tips2 = " of ",
    downloading_tips3 = " MB at ",
    downloading_tips4 = " KB/s",
    extracting_file = "Extracting",
    enter_game = "Entering the game",

    title = "Isles of Ferro",
    download = "Download %.1f MB",
    cancel = "Cancel",
    newer_version = "There is a newer version of the game",
    later = "Later",
    quit = "Quit",

    error_code = "Error code",
    file_release_error = "The game's files cannot be written; another program may be using them",
    request_config_error = "The server does not answer",
    diff_file_error = "The server cannot tell what has changed",
    force_update = "This version of the game is too old",
    file_download_error = "A download failed",
    file_download_timeout = "A download took too long",
    file_md5_not_match = "A file arrived damaged",
    server_updating = "The server is being updated; please try again soon",
    extract_error = "The files cannot be extracted",
    wifi_error = "There is no network",
    no_space_error = "There is not enough free space",
    sd_card_unmount = "The storage cannot be written to",
    cancel_update_error = "The update was cancelled",
}

local SLICED = 1
local PIVOT_LEFT = 3
local WRAP = 3

local ABOVE_ALL_WINDOWS = 10000
local BAR_WIDTH, BAR_HEIGHT = 640, 24
local TEXT_WIDTH = 680
local BUTTON_WIDTH = 280
local MEGABYTE = 1024 * 1024

local WHITE = { r = 1, g = 1, b = 1, a = 1 }
local PALE = { r = 0.72, g = 0.77, b = 0.88, a = 1 }
local GOLD = { r = 1, g = 0.78, b = 0.36, a = 1 }
local RED = { r = 1, g = 0.5, b = 0.45, a = 1 }
local NIGHT = { r = 0.03, g = 0.05, b = 0.11, a = 1 }

-- The widgets, while the screen is open.
local view

local function say(key)
    local texts = _G["LoadingModule_" .. application_default_language] or _G["LoadingModule_" .. default_language]
    return texts[key]
end

local function place(widget, x, y, depth, color)
    UpdateRes.SetTransformLocalPos(widget.transform, x, y, 0)
    widget.depth, widget.color = depth, color
    return widget
end

local function addPlate(parent, width, height)
    local plate = UITexture.Create(parent)
    plate.mainTexture, plate.type = view.plate, SLICED
    UpdateRes.SetTextureBorder(plate, 12, 12, 12, 12)
    plate:SetSize(width, height)
    return plate
end

local function addLabel(y, size, color)
    local label = UILabel.Create(view.root, "", size)
    label.overflowMethod, label.width = WRAP, TEXT_WIDTH
    return place(label, 0, y, 5, color)
end

-- The picture covers the screen, whatever the shape of that is.
local function addBackdrop()
    local picture = UpdateRes.LoadTextureFromPng("platform/backdrop.png")
    local screenWidth, screenHeight = UpdateRes.ScreenSize(0, 0)
    local height = UpdateRes.root:GetComponent("UIRoot").activeHeight
    local scale = math.max(height / picture.height, height * screenWidth / screenHeight / picture.width)

    local backdrop = UITexture.Create(view.root)
    backdrop.mainTexture = picture
    -- With some to spare, since the picture's edges blend into the opposite ones.
    backdrop:SetSize(picture.width * scale * 1.01, picture.height * scale * 1.01)
end

local function hideButtons()
    if view and view.buttons then
        FerroEngine.GameObject.Destroy(view.buttons)
        view.buttons = nil
    end
end

-- A row of buttons, each a caption and what it does. A click on one takes them all away.
local function showButtons(choices)
    hideButtons()
    if not view then return end
    view.buttons = WexoTools.AddChild(view.root)
    for index, choice in ipairs(choices) do
        local x = (index - (#choices + 1) / 2) * (BUTTON_WIDTH + 30)
        local button = place(addPlate(view.buttons, BUTTON_WIDTH, 64), x, -20, 6, index == 1 and GOLD or PALE).gameObject
        place(UILabel.Create(button, choice.caption, 26), 0, 0, 7, NIGHT)
        WexoTools.AddWidgetCollider(button)
        UIEventListener.Get(button).on_click = function()
            hideButtons()
            choice.action()
        end
    end
end

-- The runtime may still have something to say after the scripts have closed the screen.
local function writerOf(label)
    return function(text)
        if view then view[label].text = text end
    end
end

ShowPlatformTopTips = writerOf("tips")
ShowPlatformUpdateTips = writerOf("figures")
ShowPlatformErrTips = writerOf("failure")
ShowPlatformSimpleTipsPanel = writerOf("notice")

function ClosePlatformSimpletipsPanel()
    ShowPlatformSimpleTipsPanel("")
end

function SetPlatformProcess(progress)
    if not view then return end
    view.bar.width = BAR_HEIGHT + (BAR_WIDTH - BAR_HEIGHT) * progress
    view.percent.text = ("%d%%"):format(progress * 100 + 0.5)
end

function ResetPlatformProcessbar()
    SetPlatformProcess(0)
end

function ShowConfirmUpdateButton(show, bytes)
    if not show then return hideButtons() end
    showButtons({
        { caption = say("download"):format(bytes / MEGABYTE), action = function() UpdateRes.Confirm(true) end },
        { caption = say("cancel"), action = function() UpdateRes.Confirm(false) end },
    })
end

-- A published game would lead to its store here.
function ShowPlatformForceUpdateButton(show, forced)
    if not show then return hideButtons() end
    local quit = { caption = say("quit"), action = function() FerroEngine.Application.Quit(0) end }
    showButtons({ forced and quit or { caption = say("later"), action = ClosePlatformSimpletipsPanel } })
end

function popPlatformUpdateAlertView(forced)
    ShowPlatformSimpleTipsPanel(say("newer_version"))
    ShowPlatformForceUpdateButton(true, forced)
end

function OpenPlatformLoadingView()
    view = { root = WexoTools.AddChild(UpdateRes.root), plate = UpdateRes.LoadTextureFromPng("platform/plate.png") }
    view.root.name = "LoadingView"
    view.root:AddComponent(UIPanel.GetClassType()).depth = ABOVE_ALL_WINDOWS
    addBackdrop()

    addLabel(230, 84, GOLD).text = say("title")
    view.notice = addLabel(70, 30, WHITE)
    view.tips = addLabel(-195, 26, WHITE)
    view.figures = addLabel(-282, 22, PALE)
    view.failure = addLabel(-320, 24, RED)

    place(addPlate(view.root, BAR_WIDTH + 8, BAR_HEIGHT + 8), 0, -240, 1, NIGHT)
    view.bar = addPlate(view.root, BAR_HEIGHT, BAR_HEIGHT)
    view.bar.pivot = PIVOT_LEFT
    place(view.bar, -BAR_WIDTH / 2, -240, 2, GOLD)
    view.percent = place(UILabel.Create(view.root, "", 22), BAR_WIDTH / 2 + 45, -240, 5, GOLD)
    ResetPlatformProcessbar()
end

function ClosePlatformLoadingView()
    FerroEngine.GameObject.Destroy(view.root)
    view = nil
end
