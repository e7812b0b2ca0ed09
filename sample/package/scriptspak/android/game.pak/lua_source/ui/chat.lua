-- The last few things that were said, and a line to say more. What the player says is shown when the server repeats it.

local connection = require("net.connection")
local messages = require("net.messages")
local widgets = require("ui.widgets")

local WIDTH, LOG_HEIGHT = 400, 104
local KEPT_LINES = 8
local LONGEST_TEXT = 60
local ALIGN_LEFT, SOFT_CLIP = 1, 2
local SMILEYS = { [":)"] = "smile", [":D"] = "smile", ["<3"] = "heart" }
-- Other players' words must not be read as tags or colour codes.
local HARMLESS = { ["<"] = "‹", [">"] = "›", ["["] = "(", ["]"] = ")", ["\\"] = "/" }

local chat = { name = "chat", depth = 20 }
local lines = {}
local log

local function escape(text)
    return (text:gsub("%c", " "):gsub("[<>%[%]\\]", HARMLESS))
end

local function toMarkup(text)
    return (text:gsub("%S+", function(word)
        local smiley = SMILEYS[word]
        return smiley and ('<sprite atlas="common" sprite="%s" width="20" height="20"/>'):format(smiley) or escape(word)
    end))
end

local function tinted(color, markup)
    return ('<font color="%s" size="17">%s</font>'):format(color, markup)
end

local function refresh()
    if log then
        log.text = table.concat(lines, "<br>")
    end
end

-- Without a name it is the game that speaks.
function chat.add(name, text)
    print("chat", escape(name), escape(text))
    local said = name ~= "" and tinted("#8FE0FF", escape(name) .. ": ") .. tinted(widgets.PAPER, toMarkup(text))
    table.insert(lines, said or tinted(widgets.GOLD, toMarkup(text)))
    if #lines > KEPT_LINES then
        table.remove(lines, 1)
    end
    refresh()
end

local function buildLog(corner, x, y)
    local clip = UIPanel.Create(corner)
    clip.transform.localPosition = Vector3(x, y, 0)
    clip.depth, clip.clipping, clip.clipSoftness = chat.depth + 1, SOFT_CLIP, Vector2(1, 6)
    clip:SetRect(0, 0, WIDTH + 8, LOG_HEIGHT)

    log = UIRichlabel.Create(clip.gameObject, "", WIDTH, LOG_HEIGHT)
    log.align, log.pivot = ALIGN_LEFT, widgets.TOP_LEFT
    -- The newest line stays at the bottom, and the oldest ones move out of the clip.
    log.layoutCallback = function(_, _, height, count)
        log.transform.localPosition = Vector3(-WIDTH / 2, height + count * log.lineInterval + 4 - LOG_HEIGHT / 2, 0)
    end
    refresh()
end

function chat.build(root)
    local corner = widgets.corner(root, 0, 0)
    widgets.catchTouches(widgets.frame(corner, "glass", 226, 96, WIDTH + 28, 168))
    buildLog(corner, 226, 120)

    local input = widgets.input(corner, "Say something...", LONGEST_TEXT, 182, 42, 320, 38)
    widgets.button(corner, "Send", 389, 41, 82, 42, function()
        if input.value:find("%S") then
            connection.send(messages.say, input.value)
        end
        input.value = ""
    end)
end

function chat.close()
    lines, log = {}, nil
end

return chat
