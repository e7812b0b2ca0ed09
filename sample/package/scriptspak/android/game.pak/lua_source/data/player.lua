-- What the player has. A real game would get this from its server.

local looks = require("data.looks")

local BAG_SIZE = 6000

local GRADES = {
    { name = "Plain", color = "#B9B6D3" },
    { name = "Fine", color = "#7FDB7A" },
    { name = "Rare", color = "#63B8FF" },
    { name = "Fabled", color = "#FFB84D" },
}

-- The icon of each is also the part of the model that it puts in its slot.
local CLOTHES = {
    { name = "Knight's Helmet", icon = "helmet", slot = "head" },
    { name = "Knight's Armour", icon = "armour", slot = "body" },
    { name = "Short Sword", icon = "sword", slot = "hand" },
    { name = "Stargazer's Hat", icon = "hat_pointed", slot = "head" },
    { name = "Stargazer's Robe", icon = "robe", slot = "body" },
    { name = "Dew Staff", icon = "staff", slot = "hand" },
    { name = "Straw Hat", icon = "hat_straw", slot = "head" },
    { name = "Traveller's Tunic", icon = "tunic", slot = "body" },
}

local GOODS = {
    { name = "Berry Tonic", icon = "tonic" },
    { name = "Sky Crystal", icon = "gem" },
    { name = "Apple", icon = "apple" },
    { name = "Wind Leaf", icon = "leaf" },
    { name = "Scroll", icon = "scroll" },
    { name = "Cellar Key", icon = "key" },
    { name = "Toadstool", icon = "toadstool" },
}

local function fillBag()
    local bag = {}
    for index = 1, BAG_SIZE do
        if CLOTHES[index] then
            bag[index] = { kind = CLOTHES[index], grade = GRADES[#GRADES], count = 1 }
        else
            local grade = GRADES[math.min(math.random(#GRADES), math.random(#GRADES))]
            bag[index] = { kind = GOODS[math.random(#GOODS)], grade = grade, count = math.random(2, 99) }
        end
    end
    return bag
end

return { name = "Robin", look = looks.hero, gold = 120, bag = fillBag() }
