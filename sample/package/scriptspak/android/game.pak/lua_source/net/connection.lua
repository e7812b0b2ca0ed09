-- The line to the game server, whose address comes with the update's configuration. Without one, as in review mode,
-- or once the line is lost, this module answers in the server's place.

local messages = require("net.messages")

local CONNECT_MILLISECONDS = 3000

local connection = {}
local net = NetManager.GetInstance()
local handlers = {}
local netId, isOnline, playerName

local function deliver(message, ...)
    if handlers[message] then
        handlers[message](...)
    end
end

local offlineAnswers = {
    [messages.login] = function() deliver(messages.welcome, 1) end,
    [messages.say] = function(text) deliver(messages.heard, playerName, text) end,
}

-- The handler gets the message's fields. It replaces the one before; nil removes it.
function connection.on(message, handler)
    handlers[message] = handler
end

function connection.send(message, ...)
    if not isOnline then
        return offlineAnswers[message](...)
    end
    Protocal.WriteBegin(message.type)
    Protocal.WriteFMT(message.format, ...)
    Protocal.Send(netId)
end

-- The browser and mini-game variants ask for no configuration; their platform file names a web socket.
local function findServer()
    local host, port = (PlatformTable.common.game_socket or ""):match("^ws://(.+):(%d+)$")
    return host and { host = host, port = tonumber(port) } or MobileTable and MobileTable.game_server
end

-- Ends in messages.welcome, with or without a server.
function connection.login(name)
    connection.close()
    playerName = name
    local server = findServer()
    if server then
        net:OnInit()
        net:Start()
        netId = net:ConnectAsyn(server.host, server.port, CONNECT_MILLISECONDS)
    end
    if not netId or netId < 0 then
        connection.onConnected(false)
    end
end

function connection.close()
    local id = netId
    netId, isOnline = nil, false
    if id then
        HeartbeatThread.GetInstance():Stop()
        net:Disconnect(id)
        net:Stop()
    end
end

function connection.isOnline()
    return isOnline
end

function connection.update()
    if netId then
        net:Update()
    end
end

function connection.onConnected(succeeded)
    isOnline = succeeded
    print(succeeded and "playing online" or "playing offline")
    if succeeded then
        HeartbeatThread.GetInstance():Run(messages.heartbeat.type, netId)
    end
    connection.send(messages.login, playerName)
end

function connection.onMessage(type)
    for _, message in pairs(messages) do
        if message.type == type and message.format then
            return deliver(message, Protocal.ReadFMT(message.format))
        end
    end
end

function connection.onDisconnected()
    local wasOnline = isOnline
    connection.close()
    if wasOnline then
        print("playing offline")
        deliver(messages.heard, "", "The server is gone. You play on alone.")
    end
end

return connection
