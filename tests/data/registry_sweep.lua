-- Calls every registered function, and reads and writes every variable, with arguments that no script should pass.
-- Each form of a function is first given sound arguments; then one of them at a time is spoilt, so that the call gets
-- as far as it can. Frames run in between, since much that is set only counts when it is drawn.
--
-- To hunt a crash, name classes or members in FERRO_SWEEP ("UILabel Util.GetChild"): only those are tried, more
-- thoroughly, and each call is printed.

local Engine = FerroEngine
local WIDTH, HEIGHT = Engine.Screen.width, Engine.Screen.height
local chosen = os.getenv("FERRO_SWEEP")
local classes, classesByName, takeComplaints

local function frames(count)
    for _ = 1, count do coroutine.yield(true) end
end

local function report(...)
    io.stderr:write(table.concat({...}, " "), "\n")
end

-- Sound values

local WORD = "run" -- Names an animation, an effect, a window, an atlas, a sprite and a map.
local stage, nextSceneKey = nil, 0
local leftovers = {}

local function newObject()
    if not Util.ObjectIsExisted(stage) then stage = UIPanel.Create(GameUIManager.instance.uiRoot.gameObject).gameObject end
    return WexoTools.AddChild(stage)
end

local function newDescription()
    local description = VisualPropertyInfo.New()
    description:addPartElement("body", "body", "red_mat")
    description:addPartElement("head", "head", "green_mat")
    description:setBoneAndAnim("hero_bone", "hero_anim")
    return description
end

local function newModel()
    local isBuilt = false
    nextSceneKey = nextSceneKey + 1
    local model = ModelDataManager.GetInstance():CreateModelData(nextSceneKey, 0, function() isBuilt = true end, newDescription())
    for _ = 1, 60 do
        if isBuilt then break end
        frames(1)
    end
    assert(isBuilt, "the model does not load")
    model:SetPosition(0, 0, 1)
    model:PlayAnimation(WORD)
    leftovers[model] = true
    return model
end

local function widget(class, values)
    local made = class.Create(newObject())
    for name, value in pairs(values) do made[name] = value end
    return made
end

local function vector(n) return {x = n, y = n, z = n, w = n, r = n, g = n, b = n, a = n} end

-- Where a class's plain constructor gives nothing, or nothing that is at work.
local makers = {
    number = function() return 1 end,
    boolean = function() return true end,
    string = function() return WORD end,
    table = function() return {vector(0), vector(1), {x = 1, y = 0}} end,
    ["function"] = function() return function() end end,
    Ray = function() return {origin = vector(0), direction = vector(1)} end,
    Type = function() return UIWidget.GetClassType() end,
    Array = function() return (newObject():GetComponentsInChildren("Transform")) end,
    Object = newObject,
    GameObject = newObject,
    Transform = function() return newObject().transform end,
    Component = function() return widget(UIWidget, {}) end,
    Shader = function() return ShaderManager.GetInstance():FindShader("Engine/Opaque") end,
    Texture = function() return Engine.Texture2D.New() end,
    UIRect = function() return widget(UIWidget, {}) end,
    UIBasicSprite = function() return UISprite.Create(WORD, newObject(), WORD, WORD) end,
    UISprite = function() return UISprite.Create(WORD, newObject(), WORD, WORD) end,
    UIButton = function() return UIButton.Create(WORD, newObject(), WORD, WORD, WORD, 16, 16, true) end,
    UITexture = function() return widget(UITexture, {mainTexture = Engine.Texture2D.New()}) end,
    UILabel = function() return widget(UILabel, {text = "Two [b]words[/b]"}) end,
    UITweener = function() return TweenScale.Begin(newObject(), 1, vector(2)) end,
    UIScrollViewSystem = function()
        return UIScrollViewSystem.Create(newObject(), vector(20), vector(10), 9, 1, widget(UIWidget, {}).gameObject,
                                         function() end, "", 1)
    end,
    VisualPropertyInfo = newDescription,
    ModelData = newModel,
    AttachFxBuildInfo = function()
        local info = AttachFxBuildInfo.New()
        info.PSName, info.FxType = WORD, 1
        return info
    end,
    SceneFxBuildInfo = function()
        local info = SceneFxBuildInfo.New()
        info.fxName, info.fxType = WORD, 2
        return info
    end,
}
makers.Renderer = function() return newObject():AddComponent("MeshRenderer") end
makers.MyAvatar = function()
    local avatar, sprite = AvatarManager.GetInstance():CreateAvatar(newModel(), 16, 16, 1, false), widget(UISprite, {})
    avatar:SetUiSprite(sprite, true)
    avatar:CreateAvatarPreview(sprite)
    leftovers[avatar] = true
    return avatar
end
makers.AttachedFX = function() return newModel():AttachFx(makers.AttachFxBuildInfo()) end
makers.SceneFx = function()
    local effect = CSceneFxManager.GetInstance():CreateSceneFx()
    effect:Create(makers.SceneFxBuildInfo())
    leftovers[effect] = true
    return effect
end
for _, name in ipairs{"Vector2", "Vector3", "Vector4", "Quaternion", "Color"} do
    makers[name] = function() return vector(1) end
end

local function make(kind)
    if makers[kind] then return makers[kind]() end
    local description = classesByName[kind]
    if not description then return nil end
    local class = description.class
    for _, name in ipairs{"GetInstance", "sharedCookieManager", "Instance", "instance"} do
        local single = class[name]
        if type(single) == "function" then single = single() end
        if single then return single end
    end
    if description.isComponent then return newObject():AddComponent(class) end
    return rawget(class, "New") and class.New()
end

local function isAlive(value)
    return type(value) ~= "userdata" or System.Object.GetType(value) ~= nil
end

-- What the calls make would slow every later frame. The managers, which are made on demand too, stay.
local function noteResult(name, result)
    local isMaker = name:find("%.New$") or name:find("%.Create") or name:find("%.Grep") or name:find("%.Add") or name:find("Video$")
    if isMaker and type(result) == "userdata" then leftovers[result] = true end
end

local function clearStage()
    Engine.Object.DestroyImmediate(stage)
    local objects = leftovers
    leftovers = {}
    for object in pairs(objects) do
        if object.gameObject then
            Engine.Object.DestroyImmediate(object.gameObject)
        elseif object.Destroy then
            object:Destroy()
        end
    end
    if Engine.Screen.width ~= WIDTH or Engine.Screen.height ~= HEIGHT then Util.SetScreenResolution(WIDTH, HEIGHT) end
end

-- Spoilt values

local STRANGER = coroutine.create(function() end) -- No parameter takes one.
local NAN, HUGE = 0 / 0, 1e30

local function newDestroyed(kind)
    if kind == "ModelData" then
        local model = newModel()
        model:Destroy()
        return model
    end
    local description = classesByName[kind]
    local object = newObject()
    local value = description and description.isComponent and object:AddComponent(description.class) or object
    Engine.Object.DestroyImmediate(object)
    return value
end

local graveyard = {}

local function destroyed(kind)
    graveyard[kind] = graveyard[kind] or newDestroyed(kind)
    return graveyard[kind]
end

local WRONG = {{"nil"}, {"false", false}, {"a text", "?"}, {"a number", 7}, {"a table", {}}, {"a coroutine", STRANGER}}
local VECTORS = {{"zeros", vector(0)}, {"huge negatives", vector(-HUGE)}, {"NaNs", vector(NAN)}}
local EXTREME = {
    number = {{"0", 0}, {"-1", -1}, {"huge", HUGE}, {"NaN", NAN}},
    string = {{"empty", ""}, {"no UTF-8", "\255\0{0}%s[<"}},
    table = {{"a mixed table", {7, "?", {}, vector(NAN), x = STRANGER}}},
    ["function"] = {{"a failing function", function() local _ = {} + 1 end}, {"a destroying function", clearStage}},
    Vector2 = VECTORS, Vector3 = VECTORS, Vector4 = VECTORS, Quaternion = VECTORS, Color = VECTORS,
}

-- Pairs of a label and a value.
local function spoilt(kind)
    local all = {{"a destroyed object", destroyed(kind)}, {"a foreign object", AStarPoint.New()}, unpack(WRONG)}
    for _, entry in ipairs(EXTREME[kind] or {}) do all[#all + 1] = entry end
    return all, #WRONG + 2
end

-- The sweep

-- The binding names the type that it expected. It reads no further than a missing object, hence the second pass.
local function findKinds(name, call, count, kinds, arguments)
    for _ = 1, 2 do
        for position = count, 1, -1 do
            if not kinds[position] then
                takeComplaints()
                arguments[position] = STRANGER
                noteResult(name, (call(unpack(arguments, 1, count))))
                kinds[position] = takeComplaints():match("(%w+) expected, got thread")
                arguments[position] = make(kinds[position])
            end
        end
    end
end

-- Forms that share a count are told apart by type and name none, so they are offered each of these throughout.
local GUESSES = {"number", "string", "Vector3"}
-- These are the same in every class.
local GENERATED = {GetClassType = true, __tostring = true, __eq = true}

-- These would make a texture of the largest size, which takes the software renderer seconds.
local function isCostly(name, value)
    return (name:find("^BlurScreen") or name == "ModelLight.mapLevel") and type(value) == "number" and value > 1
end

local function tryForm(name, call, count, ownKind, settle)
    local kinds, arguments = {ownKind}, {ownKind and make(ownKind)}
    if chosen then report(name, "with", count, "arguments") end
    findKinds(name, call, count, kinds, arguments)
    local isKnown = true
    for position = 1, count do isKnown = isKnown and kinds[position] end

    for guess = 1, isKnown and 1 or #GUESSES do
        local function kindAt(position) return kinds[position] or GUESSES[guess] end
        local function try(position, label, value)
            for other = 1, count do
                if not kinds[other] or not isAlive(arguments[other]) then arguments[other] = make(kindAt(other)) end
            end
            if chosen then report(name, "argument", position, "of", count, "is", label) end
            local given = {unpack(arguments, 1, count)}
            given[position] = value
            noteResult(name, (call(unpack(given, 1, count))))
            takeComplaints()
        end

        try(0, "sound")
        settle()
        for position = 1, count do
            local values, wronglyTyped = spoilt(kindAt(position))
            for index, entry in ipairs(values) do
                if chosen or not isCostly(name, entry[2]) then try(position, entry[1], entry[2]) end
                if index > wronglyTyped then settle() end
            end
        end
    end
end

local function oneFrame() frames(1) end
local function noFrame() end

-- Only where the next call would overwrite what a frame is to draw does each call get a frame of its own.
local function settlingOf(description, isStatic)
    local isDrawn = not isStatic and (description.isComponent or makers[description.name])
    return (chosen or isDrawn) and oneFrame or noFrame
end

local function tryFunction(name, description, member)
    local call = description.class[member.name]
    noteResult(name, (call()))
    if GENERATED[member.name] then return call(STRANGER), call(destroyed(description.name), nil) end
    for count = 0, table.maxn(member.counts) do
        local isStatic = member.counts[count]
        if isStatic ~= nil then
            local ownKind = not isStatic and count > 0 and description.name or nil
            tryForm(name, call, count, ownKind, settlingOf(description, isStatic))
        end
    end
    frames(1)
end

local function tryVariable(name, description, member)
    local class, key = description.class, member.name
    local access = getmetatable(class)
    local function readAndWrite(object, value)
        access.__index(object, key)
        access.__newindex(object, key, value)
        if key == "this" then
            access.__index(object, value)
            access.__newindex(object, value, value)
        end
    end
    if not member.isStatic then
        -- The object may be a single one that others need.
        local object = make(description.name)
        local before = object and object[key]
        tryForm(name, readAndWrite, 2, description.name, settlingOf(description, false))
        frames(1)
        if before ~= nil then object[key] = before end
        return
    end
    -- A static text may be a folder that the next frame writes to, so it gets no frame.
    local before = class[key]
    tryForm(name, function(value) readAndWrite(class, value) end, 1, nil, type(before) == "string" and noFrame or oneFrame)
    class[key] = before
end

local function isChosen(name)
    return (" " .. chosen .. " "):find(" " .. name .. " ", 1, true)
end

local sweep = coroutine.create(function(...)
    classes, takeComplaints = ...
    classesByName = {}
    for _, description in ipairs(classes) do classesByName[description.name] = description end

    local visited = 0
    for _, description in ipairs(classes) do
        for _, member in ipairs(description) do
            local name = description.fullName .. "." .. member.name
            if not chosen or isChosen(description.fullName) or isChosen(name) then
                report(name)
                local try = member.isVariable and tryVariable or tryFunction
                try(name, description, member)
                clearStage()
            end
            visited = visited + 1
        end
    end
    frames(10)
    return visited
end)

return function(...)
    local isSound, answer = coroutine.resume(sweep, ...)
    if isSound then return answer end
    report(debug.traceback(sweep, answer))
end
