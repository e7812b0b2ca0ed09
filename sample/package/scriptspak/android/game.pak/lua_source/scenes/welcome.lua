-- Greets the device and lets a day pass over an empty sky.

local NIGHT = { r = 0.05, g = 0.07, b = 0.2 }
local NOON = { r = 0.4, g = 0.65, b = 0.95 }
local DAY_SECONDS = 20

local welcome = {}
local elapsed

local function blend(from, to, share)
    local color = { a = 1 }
    for channel, value in pairs(from) do
        color[channel] = value + (to[channel] - value) * share
    end
    return color
end

function welcome.enter()
    elapsed = 0
    local device = TDevice.GetInstance()
    print(("Hello, %s. Your language is %s."):format(device:getDeviceModel(), device:getLocalLanguage()))
    print((require("news")))
end

function welcome.update(seconds)
    elapsed = elapsed + seconds
    local darkness = (1 - math.cos(2 * math.pi * elapsed / DAY_SECONDS)) / 2
    FerroEngine.Camera.main.backgroundColor = blend(NOON, NIGHT, darkness)
end

return welcome
