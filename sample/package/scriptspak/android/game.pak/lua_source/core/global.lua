-- Runs before every other module, and again after each later update.

-- The runtime adds this to the errors it logs.
function traceback(message)
    return debug.traceback(message or "", 2)
end

function loginfo(text)
    BLog.LuaLog(4, tostring(text))
end

function logerror(text)
    BLog.LuaLog(1, tostring(text))
end

-- The runtime takes any table with the right fields for a vector or a colour.
function Vector2(x, y)
    return { x = x, y = y }
end

function Vector3(x, y, z)
    return { x = x, y = y, z = z }
end

-- From "#RRGGBB" or "#RRGGBBAA".
function Color(text)
    local function channel(from)
        return (tonumber(text:sub(from, from + 1), 16) or 255) / 255
    end
    return { r = channel(2), g = channel(4), b = channel(6), a = channel(8) }
end
