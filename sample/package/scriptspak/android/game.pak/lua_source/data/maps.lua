-- What happens on the maps of sample/art/maps. Places are in map units from the top left corner.

return {
    meadow = {
        title = "Windmill Meadow",
        width = 64,
        height = 48,
        sky = "day",
        drift = "clouds",
        music = "meadow",
        weather = "petals",
        light = "#FFFDF5",
        backLight = "#50607A",
        bloom = 3,
        start = { x = 25, y = 27 },
        gate = { x = 54, y = 14.8, to = "hollow", arrival = { x = 9.5, y = 18.5 } },
        folk = {
            { name = "Pippa", look = "baker", x = 18, y = 26, line = "Fresh buns! Well, they were this morning." },
            { name = "Sir Bram", look = "knight", x = 33, y = 25.5, line = "The jellies are loose again, south of the road." },
            { name = "Old Tam", look = "farmer", x = 19, y = 18.5, line = "A ram will carry you faster than those boots." },
            { name = "Orla", look = "mage", x = 51, y = 18, line = "Step through the gate, if you like stars." },
            { name = "Wren", look = "adept", x = 27, y = 12, line = "Have you looked in your bag? It is bigger inside." },
        },
        monsters = {
            { name = "Jelly", look = "jelly", x = 30, y = 30 },
            { name = "Jelly", look = "jelly", x = 33, y = 29 },
            { name = "Jelly", look = "jelly", x = 33, y = 33 },
            { name = "Jelly", look = "jelly", x = 37, y = 32 },
            { name = "Jelly", look = "jelly", x = 45, y = 15.5 },
        },
    },

    hollow = {
        title = "Crystal Hollow",
        width = 48,
        height = 32,
        sky = "night",
        drift = "mist",
        music = "hollow",
        weather = "fireflies",
        light = "#C4CCFF",
        backLight = "#48B4E0",
        bloom = 6,
        start = { x = 24, y = 17 },
        gate = { x = 9, y = 15, to = "meadow", arrival = { x = 53, y = 18 } },
        folk = {
            { name = "Ysolde", look = "mage", x = 15, y = 18, line = "The glooms eat starlight. Do chase them off." },
            { name = "Sir Pell", look = "knight", x = 37, y = 16, line = "I am guarding this mushroom." },
        },
        monsters = {
            { name = "Gloom", look = "gloom", x = 27, y = 16 },
            { name = "Gloom", look = "gloom", x = 31, y = 15 },
            { name = "Gloom", look = "gloom", x = 30, y = 19 },
            { name = "Gloom", look = "gloom", x = 35, y = 15 },
        },
    },
}
