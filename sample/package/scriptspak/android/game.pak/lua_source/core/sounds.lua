-- Each name is a bundle in sound/.

local ANY_SOURCE = -1
local MUSIC_VOLUME = 0.5

local sounds = {}
local music

function sounds.play(name)
    soundManager.GetInstance():PlaySound(name, false, 1, ANY_SOURCE)
end

function sounds.playMusic(name)
    if name ~= music then
        music = name
        soundManager.GetInstance():PlayBGMusic(name, true, MUSIC_VOLUME)
    end
end

return sounds
