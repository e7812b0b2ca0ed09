-- Hides the game while a map loads.

local widgets = require("ui.widgets")

local DEPTH = 100
local FADE_SECONDS = 0.3
local ANY_SCREEN = 8000

local curtain = {}
local root, title

-- With `onClosed` it fades in and calls that; without, it is there at once.
function curtain.close(text, onClosed)
    if not root then
        root = widgets.panel(DEPTH)
        widgets.catchTouches(widgets.frame(root, "white", 0, 0, ANY_SCREEN)).color = Color("#1E1A38")
        title = widgets.text(root, "", 40, 0, 0, { color = widgets.GOLD })
    end
    title.text = text or ""
    TweenAlpha.Begin(root, onClosed and FADE_SECONDS or 0, 1).onFinishedCallBack = onClosed
end

function curtain.open()
    TweenAlpha.Begin(root, FADE_SECONDS, 0).onFinishedCallBack = nil
end

return curtain
