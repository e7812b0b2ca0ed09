-- Opens and closes windows. A window is a module with these members:
--
--   depth             of its panel; the higher is in front
--   layout            a bundle in gui/UI/; without it, an empty panel
--   build(root, ...)  fills the layout's copy, and gets the further arguments of open
--   close()           optional: lets go of what does not die with the root

local LAYOUT_CACHE_SECONDS = 60
local ATLASES = { "common" }

local windows = {}
local requests = {} -- By panel index.
local lastIndex = 0

local function indexOf(window)
    for index, request in pairs(requests) do
        if request.window == window then
            return index
        end
    end
end

function windows.isOpen(window)
    return indexOf(window) ~= nil
end

function windows.open(window, ...)
    if not windows.isOpen(window) then
        lastIndex = lastIndex + 1
        requests[lastIndex] = { window = window, arguments = { ... } }
        GameUIManager.instance:OpenWindow(window.layout or "Empty", lastIndex, LAYOUT_CACHE_SECONDS, ATLASES, {})
    end
end

function windows.close(window)
    local index = indexOf(window)
    if not index then
        return
    end
    if requests[index].isBuilt and window.close then
        window.close()
    end
    requests[index] = nil
    GameUIManager.instance:CloseWindow(index)
end

function windows.onLoaded(index, root)
    local request = requests[index]
    request.isBuilt = true
    root:GetComponent("UIPanel").depth = request.window.depth
    request.window.build(root, unpack(request.arguments))
end

function windows.onShown(index)
    print("window", requests[index].window.name)
end

return windows
