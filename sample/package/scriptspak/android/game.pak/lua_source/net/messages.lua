-- What the game and its server say to each other. tools/server/GameServer.cpp is the other end.

return {
    heartbeat = { type = 1 },
    login = { type = 1001, format = "s48" }, -- name
    welcome = { type = 1002, format = "I" }, -- players online
    say = { type = 2001, format = "s240" }, -- text
    heard = { type = 2002, format = "s48s240" }, -- name, text
}
