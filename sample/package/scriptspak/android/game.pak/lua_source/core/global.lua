-- Runs before every other module, and again after each later update.

-- The runtime adds this to the errors it logs.
function traceback(message)
    return debug.traceback(message or "", 2)
end

function loginfo(text)
    BLog.LuaLog(4, tostring(text))
end
