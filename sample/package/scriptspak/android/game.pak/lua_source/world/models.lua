-- Builds models from the entries of data/looks.lua.

local models = { MAIN_ROLE = 0, OTHER_ROLE = 1, MONSTER = 3, MOUNT = 8 }

local LOOP, CROSS_FADE = 2, 1
local lastKey = 0

local function describeParts(parts)
    local description = VisualPropertyInfo.New()
    for slot, part in pairs(parts) do
        description:addPartElement(slot, part, "folk_mat")
    end
    return description
end

local function describe(look)
    local description = describeParts(look.parts or {})
    if look.prefab then
        description:setPrefabName("model/prefab/" .. look.prefab .. ".ferro3d")
    else
        description:setBoneAndAnim("folk_bone", "folk_anim")
    end
    return description
end

-- The model can be destroyed at once, but does little else before `onReady`.
function models.create(kind, look, onReady)
    lastKey = lastKey + 1
    return ModelDataManager.GetInstance():CreateModelData(lastKey, kind, onReady, describe(look))
end

function models.loop(model, animation)
    model:SetAnimation(animation, LOOP, CROSS_FADE, 0)
end

function models.wear(model, slot, part, onDone)
    model:ChangeElement(describeParts({ [slot] = part }), onDone)
end

return models
