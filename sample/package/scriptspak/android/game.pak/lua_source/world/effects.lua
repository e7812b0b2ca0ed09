-- Each name is a bundle in effect/.

local space = require("world.space")

local PLAYS_ONCE, STAYS = 0, 3

local effects = {}

local function create(name, fxType, x, y)
    local info = SceneFx.mSceneBuildInfo
    info:Reset()
    info.fxName, info.fxType, info.spawnPos = name, fxType, space.toWorld(x, y)
    local effect = CSceneFxManager.GetInstance():CreateSceneFx()
    effect:Create(info)
    return effect
end

function effects.play(name, x, y)
    create(name, PLAYS_ONCE, x, y)
end

-- The caller destroys it.
function effects.place(name, x, y)
    return create(name, STAYS, x, y)
end

return effects
