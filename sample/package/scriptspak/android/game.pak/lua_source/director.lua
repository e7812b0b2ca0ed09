-- Shows one scene at a time. A scene is a module in scenes/ that has any of the functions
-- enter(...), update(seconds) and leave().

local timers = require("core.timers")

local director = {}
local current = {}

-- Calls one of the current scene's functions, if it has it.
function director.tell(event, ...)
    if current[event] then
        current[event](...)
    end
end

-- The further arguments go to the scene's enter.
function director.show(name, ...)
    director.tell("leave")
    timers.clear()
    print("scene", name)
    current = require("scenes." .. name)
    director.tell("enter", ...)
end

return director
