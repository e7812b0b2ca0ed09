-- From the map to the world and back.
--
-- A map lies flat, and the camera looks straight down on it: the map's x is the world's, and its y runs along -z. Models
-- lean back so that they are seen from the front, and stand the higher the nearer they are, so that they hide each
-- other as they should. tools/art/Maps.cpp places the decorations in the same way.

local space = { LEAN = 60 }

local RISE = math.tan(math.rad(space.LEAN))

function space.toWorld(x, y)
    return Vector3(x, y * RISE, -y)
end

-- For SetPosition of a model or an effect, which reverses z by itself.
function space.toPosition(x, y)
    return x, y * RISE, y
end

-- For SmoothDir and ImmediateDir, which turn a model's left side to what they are given.
function space.toDirection(dx, dy)
    return Vector3(dy, 0, dx)
end

function space.distance(a, b)
    return math.sqrt((a.x - b.x) ^ 2 + (a.y - b.y) ^ 2)
end

return space
