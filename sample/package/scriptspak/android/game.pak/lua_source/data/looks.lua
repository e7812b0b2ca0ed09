-- How everyone looks: a whole model, or the parts of sample/art/models/folk.json. The height is in map units.

local function person(head, body, hand)
    return { parts = { face = "face", head = head, body = body, hand = hand }, height = 2.7 }
end

return {
    hero = person("hair_wild", "tunic", "sword"),
    knight = person("helmet", "armour", "sword"),
    mage = person("hat_pointed", "robe", "staff"),
    farmer = person("hat_straw", "tunic", "basket"),
    baker = person("hair_braids", "smock", "basket"),
    adept = person("hair_braids", "robe", "staff"),

    ram = { prefab = "ram", height = 3.9 },
    jelly = { prefab = "jelly", height = 1.5 },
    gloom = { prefab = "gloom", height = 1.6 },
}
