'use strict';
// The matchmaker: a Socket.IO server (WebSocket transport only) on the backend's HTTP server.
//
// A socket signs in with the web login's access token in its handshake auth object,
// {"jwt": "<accessToken>"}; a connection without a live token is refused ("Unauthorized"), and
// so is one whose auth also names a "userId" other than the token's user. The address never
// carries the token, and none is logged.
//
// Events (all in the main namespace):
//   in  "match" {"gameMode": 0|1|2}  0 single: answered at once; 1 versus, 2 co-op: the first
//                                    player of a mode waits in a room, the next one fills it
//   in  "match_cancel"               withdraws the socket's waiting request
//   out "match" {code, GamePlayGuid, relayServerAddr, map, gameMode, roomState,
//                enter_user_id_list, enter_user_email_list}
//        code 1 for an answer, 0 for a refused request (with "message"). roomState
//        ROOM_WAITING while a room waits for its second player (one id in the lists), ROOM_FULL
//        once it is full; both players of a room get the same GamePlayGuid and relay address.
//        With battle hosts set up (--hosts), a game is made when its room is full (a single
//        request at once) and given to a host (lib/hosts.js): relayServerAddr is that host's
//        reported address ("" while a room waits), and when no host has reported every player
//        of the room gets code 0.
//   out "match_canceled" {code}      code 1 when a waiting request was withdrawn, 0 when none was
//   out "logout" {code, message}     a new access token was issued for this socket's user: the
//                                    account signed in again elsewhere
const crypto = require('crypto');
const { Server } = require('socket.io');

const ROOM_WAITING = 1;
const ROOM_FULL = 2;
const MODES = { SINGLE: 0, VERSUS: 1, COOP: 2 };
const PLAYERS_PER_ROOM = 2;
// Maps are numbered 1..MAPS, as the map table of the app package (GameTables/CSV_RES_MAP_INF_PAGE)
// has them: a host refuses a game on a map it does not know.
const MAPS = 2;

function createMatchmaker(backend, { relay, log }) {
  const say = log || ((line) => process.stderr.write(line + '\n'));
  const io = new Server(backend.server, {
    transports: ['websocket'],
    serveClient: false,
    maxHttpBufferSize: 64 * 1024,
    pingInterval: 25000,
    pingTimeout: 20000,
  });

  // The open room of each paired mode: { guid, map, mode, players: [{ socket, userId, email }] }.
  const waiting = new Map();

  io.use((socket, next) => {
    const auth = socket.handshake.auth;
    const token = auth && typeof auth.jwt === 'string' ? auth.jwt : null;
    const userId = backend.userOfAccessToken(token);
    const account = userId === null ? null : backend.store.byUserId(userId);
    const claimed = auth && auth.userId !== undefined ? auth.userId : userId;
    if (!account || claimed !== userId) {
      const err = new Error('Unauthorized');
      err.data = { statusCode: 401 };
      say('match: connection refused');
      next(err);
      return;
    }
    socket.data.userId = userId;
    socket.data.email = account.user.email;
    next();
  });

  const desk = backend.hostDesk;

  const reply = (room) => ({
    code: 1,
    GamePlayGuid: room.guid,
    relayServerAddr: desk ? room.relayAddr || '' : relay,
    map: room.map,
    gameMode: room.mode,
    roomState: room.players.length >= PLAYERS_PER_ROOM || room.mode === MODES.SINGLE ? ROOM_FULL : ROOM_WAITING,
    enter_user_id_list: room.players.map((p) => p.userId),
    enter_user_email_list: room.players.map((p) => p.email),
  });

  const newRoom = (mode, player) => ({
    guid: crypto.randomUUID(),
    map: crypto.randomInt(1, MAPS + 1),
    mode,
    players: [player],
  });

  // The room is full: with hosts, its game is made on one. False (the players told) when no
  // host can take it.
  const start = (room) => {
    if (!desk) return true;
    const game = desk.makeGame({ id: room.guid, mode: room.mode, map: room.map, userIds: room.players.map((p) => p.userId) });
    if (game) {
      room.relayAddr = game.relayAddr;
      return true;
    }
    for (const p of room.players) p.socket.emit('match', { code: 0, message: 'No battle host is free' });
    say(`match: no battle host for ${room.players.map((p) => p.userId).join(' + ')}`);
    return false;
  };

  // Takes the socket out of any room it waits in; whether it waited.
  const withdraw = (socket) => {
    for (const [mode, room] of waiting) {
      const i = room.players.findIndex((p) => p.socket === socket);
      if (i < 0) continue;
      room.players.splice(i, 1);
      if (room.players.length === 0) waiting.delete(mode);
      return true;
    }
    return false;
  };

  io.on('connection', (socket) => {
    const { userId, email } = socket.data;
    say(`match: ${userId} connected`);

    socket.on('match', (req) => {
      const mode = req && typeof req === 'object' ? req.gameMode : undefined;
      if (!Object.values(MODES).includes(mode)) {
        socket.emit('match', { code: 0, message: 'gameMode must be 0, 1 or 2' });
        return;
      }
      withdraw(socket);
      const player = { socket, userId, email };
      if (mode === MODES.SINGLE) {
        const room = newRoom(mode, player);
        if (!start(room)) return;
        socket.emit('match', reply(room));
        say(`match: ${userId} single`);
        return;
      }
      let room = waiting.get(mode);
      // A player is never paired with another socket of the same account.
      if (room && room.players.some((p) => p.userId === userId)) {
        room.players = room.players.filter((p) => p.userId !== userId);
        if (room.players.length === 0) room = undefined;
      }
      if (!room) {
        room = newRoom(mode, player);
        waiting.set(mode, room);
        socket.emit('match', reply(room));
        say(`match: ${userId} waits for mode ${mode}`);
        return;
      }
      room.players.push(player);
      waiting.delete(mode);
      if (!start(room)) return;
      const answer = reply(room);
      for (const p of room.players) p.socket.emit('match', answer);
      say(`match: ${room.players.map((p) => p.userId).join(' + ')} paired in mode ${mode}`);
    });

    socket.on('match_cancel', () => {
      socket.emit('match_canceled', { code: withdraw(socket) ? 1 : 0 });
    });

    socket.on('disconnect', (reason) => {
      withdraw(socket);
      say(`match: ${userId} disconnected (${reason})`);
    });
  });

  // A second sign-in of an account: its sockets hear "logout".
  backend.onAccessTokenIssued((userId) => {
    for (const [, socket] of io.of('/').sockets) {
      if (socket.data.userId !== userId) continue;
      withdraw(socket);
      socket.emit('logout', { code: 1, message: 'Login Duplicated' });
      say(`match: ${userId} signed in again; logout sent`);
    }
  });

  return {
    io,
    // Ends every socket without a Socket.IO disconnect, as a server going away does.
    close() {
      return new Promise((resolve) => io.close(() => resolve()));
    },
  };
}

module.exports = { createMatchmaker, ROOM_WAITING, ROOM_FULL };
