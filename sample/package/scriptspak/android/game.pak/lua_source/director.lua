-- Shows one scene at a time. A scene is a module in scenes/ that has any of the functions
-- enter(), update(seconds), receive(...) and leave().

local director = {}

-- In the order of the tour.
director.scenes = {
    "welcome",
    "gallery",
}

local current, position = {}, 0

-- Calls one of the current scene's functions, if it has it.
function director.tell(event, ...)
    if current[event] then
        current[event](...)
    end
end

local function showAt(index)
    director.tell("leave")
    position = index
    print("scene", director.scenes[index])
    current = require("scenes." .. director.scenes[index])
    director.tell("enter")
end

-- An unknown name starts the tour from its beginning.
function director.show(name)
    for index, scene in ipairs(director.scenes) do
        if scene == name then
            return showAt(index)
        end
    end
    showAt(1)
end

function director.showNext()
    showAt(position % #director.scenes + 1)
end

return director
