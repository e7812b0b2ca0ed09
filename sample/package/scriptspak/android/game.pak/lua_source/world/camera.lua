-- The main camera, looking down on the map.

local HALF_HEIGHT = 10
local ALTITUDE, REACH = 150, 300
local CATCH_UP = 6
local CLEAR_TO_COLOR = 2
-- Smooth edges cost too much where the processor has to draw.
local SAMPLES = FerroEngine.SystemInfo.graphicsDeviceName:find("llvmpipe") and 0 or 4
-- Only lamps, crystals and effects are brighter than white.
local GLOWS_FROM = 1.05

local camera = { x = 0, y = 0 }
local lens

-- `bloom` is how strongly lights glow.
function camera.setUp(bloom)
    lens = FerroEngine.Camera.main
    lens.orthographic, lens.orthographicSize, lens.farClipPlane = true, HALF_HEIGHT, REACH
    lens.clearFlags, lens.backgroundColor = CLEAR_TO_COLOR, Color("#1E1A38")
    lens.transform.eulerAngles = Vector3(90, 0, 0)
    FerroEngine.QualitySettings.antiAliasing = SAMPLES

    local finish = lens:GetComponent("HDRHelper") or lens.gameObject:AddComponent("HDRHelper")
    finish.intensity, finish.threshold, finish.softKnee, finish.diffusion = bloom, GLOWS_FROM, 0.2, 6
end

-- Half of what it sees, in map units.
function camera.getExtent()
    return HALF_HEIGHT * lens.aspect, HALF_HEIGHT
end

function camera.moveTo(x, y)
    camera.x, camera.y = x, y
    lens.transform.position = Vector3(x, ALTITUDE, -y)
end

function camera.follow(x, y, seconds)
    local share = 1 - math.exp(-CATCH_UP * seconds)
    camera.moveTo(camera.x + (x - camera.x) * share, camera.y + (y - camera.y) * share)
end

-- The place on the map below a pixel.
function camera.toMap(pixel)
    local point = lens:ScreenToWorldPoint(Vector3(pixel.x, pixel.y, 0))
    return point.x, -point.z
end

return camera
