-- Finds ways over the current map.

local paths = {}
local ground = MapInstance.GetInstance()

local function middleOf(cell)
    return Vector2(math.floor(cell.x) + 0.5, math.floor(cell.y) + 0.5)
end

-- The last free place on the straight line back from a blocked goal.
local function nearestFree(from, goal)
    local steps = math.ceil(math.abs(goal.x - from.x) + math.abs(goal.y - from.y)) * 2 + 1
    for step = steps, 1, -1 do
        local place = Vector2(from.x + (goal.x - from.x) * step / steps, from.y + (goal.y - from.y) * step / steps)
        if not ground:IsBlock(place, false) then
            return place
        end
    end
    return from
end

-- The places to walk through, the last one first; none when there is no way.
function paths.find(from, goal)
    goal = nearestFree(from, goal)
    if ground:IsStraightLine(from, goal, false) then
        return { goal }
    end
    if not ground:FindWay(from, goal, 0, false) then
        return {}
    end

    -- Only the cells at which the way has to bend are kept.
    local cells, way = ground:getPath(), { goal }
    local count = ground:getPathLength()
    for index = 0, count - 1 do
        local following = index + 1 < count and middleOf(cells[index + 1]) or from
        if not ground:IsStraightLine(following, way[#way], false) then
            table.insert(way, middleOf(cells[index]))
        end
    end
    return way
end

return paths
