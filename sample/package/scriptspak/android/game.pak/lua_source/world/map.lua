-- Shows one map of data/maps.lua: its tiles while they are in sight, its decorations, its sky and its light.

local camera = require("world.camera")
local effects = require("world.effects")
local maps = require("data.maps")
local sounds = require("core.sounds")

local TILE = 16
-- Tiles are asked for this far outside the picture, so that they are there in time.
local MARGIN = 6
-- The empty scene, the map's root, its navigation data, its placements, downloads, and away with the last map.
local SWITCH_TASKS = { 1, 2, 4, 6, 8, 9 }
local BACKGROUND_HALF_WIDTH, BACKGROUND_ALTITUDE = 17.75, -130
local DRIFT_SPEED = 0.006

local map = {}
local terrain = TerrainHelper.GetInstance()
local current, shownTiles, backgrounds, lasting

local function tilesInSight()
    local halfWidth, halfHeight = camera.getExtent()
    local function range(middle, half, size)
        return math.max(math.floor((middle - half - MARGIN) / TILE), 0),
            math.min(math.floor((middle + half + MARGIN) / TILE), size / TILE - 1)
    end
    local left, right = range(camera.x, halfWidth, current.width)
    local top, bottom = range(camera.y, halfHeight, current.height)
    return left, top, right, bottom
end

-- Calls `onShown`, if given, once all tiles in sight are.
local function streamTiles(onShown)
    local left, top, right, bottom = tilesInSight()
    for i = 0, current.width / TILE - 1 do
        for j = 0, current.height / TILE - 1 do
            local key, inSight = i .. "_" .. j, i >= left and i <= right and j >= top and j <= bottom
            if shownTiles[key] and not inSight then
                terrain:UnloadTerrainTile(i, j)
            elseif inSight and not shownTiles[key] and not onShown then
                terrain:LoadTerrainTile(i, j)
            end
            shownTiles[key] = inSight
        end
    end
    if onShown then
        terrain:LoadTerrainTile(left, top, right, bottom, onShown)
    end
end

local function addBackground(picture, drifts)
    local object = terrain:CreateBackgroundObj(picture, drifts)
    terrain:SetBackgroundImage(object, picture)
    terrain:SetBackgroundSpeed(picture, DRIFT_SPEED, 0)
    table.insert(backgrounds, object)
end

local function light()
    local Shader = FerroEngine.Shader
    Shader.SetGlobalVector("_BSceneLightDir", { x = -0.42, y = 0.88, z = 0.22, w = 0 })
    Shader.SetGlobalColor("_BSceneLightColor", Color(current.light))
    Shader.SetGlobalVector("_BSceneBackLightDir", { x = 0.9, y = 0.1, z = -0.4, w = 0 })
    Shader.SetGlobalColor("_BSceneBackLightColor", Color(current.backLight))
end

-- Leaves the map that is shown. `onReady` is called when the new one can be seen around x and y.
function map.load(name, x, y, onReady)
    map.leave()
    local switch = SceneLoadHelper.Instance
    switch.CurrentSceneData, switch.CurrentSceneComponent = name, name
    switch:SwitchScene(name, SWITCH_TASKS, function()
        current, shownTiles, backgrounds = maps[name], {}, {}
        camera.setUp(current.bloom)
        camera.moveTo(x, y)
        light()
        addBackground(current.sky, false)
        addBackground(current.drift, true)
        terrain:LoadComponentAsync()
        lasting = { effects.place("gate", current.gate.x, current.gate.y), effects.place(current.weather, 0, 0) }
        sounds.playMusic(current.music)
        streamTiles(onReady)
    end)
end

-- Its tiles and decorations go with the next load.
function map.leave()
    if not current then
        return
    end
    for _, background in ipairs(backgrounds) do
        terrain:RemoveBackgroundObj(background)
    end
    for _, effect in ipairs(lasting) do
        effect:Destroy()
    end
    current = nil
end

-- After the camera has moved.
function map.update()
    if not current then
        return
    end
    streamTiles()
    local scale = math.max(camera.getExtent() / BACKGROUND_HALF_WIDTH, 1)
    for _, background in ipairs(backgrounds) do
        background.transform.position = Vector3(camera.x, BACKGROUND_ALTITUDE, -camera.y)
        background.transform.localScale = Vector3(scale, 1, scale)
    end
end

return map
