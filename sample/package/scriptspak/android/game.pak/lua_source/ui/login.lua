-- The title and the question for a name.

local widgets = require("ui.widgets")

local LONGEST_NAME = 12

local login = { name = "login", depth = 10 }

function login.build(root, name, onSubmit)
    widgets.frame(root, "panel", 0, -20, 480, 400)
    widgets.picture(root, "crest", 0, 190, 200, 128)
    widgets.text(root, "Isles of Ferro", 54, 0, 86, { color = widgets.GOLD })
    widgets.text(root, "What do they call you, traveller?", 20, 0, 14, { color = widgets.FAINT })

    local input = widgets.input(root, "", LONGEST_NAME, 0, -46, 340, 54)
    input.value = name
    local button
    button = widgets.button(root, "Set out", 0, -140, 240, 64, function()
        local typed = input.value:gsub("[%[%]<>\\]", ""):match("^%s*(.-)%s*$")
        button.isEnabled = false
        onSubmit(typed ~= "" and typed or name)
    end)
end

return login
