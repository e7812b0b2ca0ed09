-- Calls functions later, in game time. The director drops those of a scene when it is left.

local timers = {}
local waiting = {}

function timers.after(seconds, action)
    table.insert(waiting, { left = seconds, action = action })
end

function timers.clear()
    waiting = {}
end

function timers.update(seconds)
    local list = waiting
    for index = #list, 1, -1 do
        local timer = list[index]
        timer.left = timer.left - seconds
        -- An action may have cleared the timers.
        if timer.left <= 0 and list == waiting then
            table.remove(list, index).action()
        end
    end
end

return timers
