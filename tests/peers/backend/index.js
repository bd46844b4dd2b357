#!/usr/bin/env node
'use strict';
// The local backend: a test peer that plays the game's web service and its matchmaker on loopback.
//
//   node tests/peers/backend [--port N] [--host ADDR] [--data DIR] [--relay HOST:PORT] [--hosts FILE]
//                            [--json-api FILE]
//
//   --port  0 (the default) takes a free port
//   --host  127.0.0.1 by default
//   --data  the data folder, default data/ beside this file (git-ignored); it holds
//           backend.json, the accounts and their decks, seeded on the first start
//   --relay the battle host's address that match replies name, 127.0.0.1:5055 by default (the
//           host takes a free port unless told one: pass the one it listens on); not used
//           with --hosts
//   --hosts the battle hosts' settings, JSON {"hosts":[{"name":"host-a","key":"<secret>"}, ...]}
//           (names and keys unique, keys printable without spaces); the host API below and the
//           matchmaker's host choice are there only with it
//   --json-api the JSON endpoint's settings (AES key text, token public key PEM, form field);
//           the endpoint (lib/jsonapi.js, paths json/<name> and form/<name>) is there only with it
//
// When ready it prints exactly one line on stdout, "backend listening http://HOST:PORT/", and
// one line per request (method, path, status) and per matchmaker event on stderr. SIGTERM or SIGINT stops it cleanly.
//
// Sample accounts: every entry of seed.json beside this file (its "email" and "password"),
// seeded from the app package's sample records (assets/, or $QV_ASSETS_DIR):
//   tester@example.com  the user of -SyncFrameFile/test_login_result.json
//   rival@example.com   the same decks and items under user id "user-0002", for a second player
//   scout@example.com, warden@example.com  the same again as "user-0003" and "user-0004", so that
//                       two versus games can be played at once
// The passwords live in seed.json only; the data file keeps salted hashes of them. A changed
// seed takes effect in a new data folder (or after deleting backend.json).
//
// The web API (paths below the base address; bodies are URL-encoded forms; "bearer" means the
// header "Authorization: Bearer <accessToken>"):
//   POST  auth/signin        email, password -> {"accessToken"}; sets the cookie "Refresh" (HttpOnly)
//   POST  auth/refresh       cookie "Refresh" -> {"accessToken"}; the cookie is replaced
//   GET   auth/logout        bearer -> {"success": true}; the token and the cookie end
//   GET   user/me            bearer -> the user record with "deckList"
//   GET   nft/orb?take=N     bearer -> {"list": [...]}, the first N owned orbs (0 or none: all)
//   GET   nft/dragon?take=N  bearer -> {"list": [...]}, the same for dragons
//   PATCH deck/<id>          bearer, orbSlot1Id..orbSlot5Id, dragon ("" leaves a slot empty) -> the deck
//   POST  deck/select/<id>   bearer -> {"selectedDeckId"}
//   GET   csv                the balance document
//   GET   version.txt        the version text of seed.json, plain
//   GET   GameTables/<file>  the game table files of assets/GameTables
// Errors answer {"statusCode", "errorMsg"?, "message"?}: a refused login has both, a missing or
// bad token and malformed input "message", a deck change the account forbids "errorMsg", and an
// unknown path, a wrong method or a body over 1 MiB neither.
//
// The host API (only with --hosts; bodies and replies are JSON, "Content-Type: application/json";
// every call carries "Authorization: Bearer <the host's key>", else 401 {"message":"Unauthorized"}):
//   POST  host/report  {"relay_addr":"HOST:PORT","games":N} -> {"ok":true}
//         At the host's start, whenever its count changes, and at least every 5 s. "games" is
//         the games it has in play: a game counts from its first login look-up until its result
//         is posted. Only a host that reported within the last 15 s gets new games, each to the
//         one with the fewest in play (its report, plus its games first looked up after that
//         report, plus those nobody has looked up yet, for 60 s after they were made); ties go
//         to the first in the settings' order. A game never moves to another host.
//   POST  host/games/<id>/login  {"user_id","token"} -> the game as a roster holds it:
//         {"game_id","game_mode":"Single"|"VS"|"Coper","map_id","players":[{"user_id",
//         "user_email","rating","deck"}]}; "deck" is the participant's selected deck in the form
//         of user/me's "deckList" (null when none is selected), "rating" the account's "mmr";
//         both as they were when the matchmaker made the game. The token must be a live access
//         token of that user, as the web API checks bearers. Refusals, in this order:
//           404 {"message":"unknown game"}, 403 {"message":"not this host"} (another host's game),
//           409 {"message":"game ended"}, 403 {"message":"not a participant"},
//           403 {"message":"token does not match"}
//   POST  host/games/<id>/result  {"result": <the battle's tick-end record object>}
//         -> {"ok":true,"applied":true} the first time, {"ok":true,"applied":false} for any
//         repeat (which changes nothing); 404 unknown game, 403 not this host. "GAME"."win_user_id"
//         names the winner ("" or "no_win_user_id": none). Versus: the winner +1 "win" and the
//         other +1 "lose", or both +1 "draw"; single and co-op: the winner +1 "win", or nothing.
//         A winner who is not a participant is refused (400) and changes nothing. The game is
//         ended after it: later logins get 409.
// A malformed body answers 400, another content type 415. Games (roster and ended mark) are kept
// in backend.json, so a result after a restart still counts once; reports live in memory. Keys
// are never logged.
//
// The matchmaker (lib/matchmaker.js) is a Socket.IO server on the same port, path /socket.io/,
// WebSocket transport only; its events and keys are described there.
const path = require('path');
const { createBackend } = require('./lib/backend');
const { createMatchmaker } = require('./lib/matchmaker');

const USAGE = 'usage: node tests/peers/backend [--port N] [--host ADDR] [--data DIR] [--relay HOST:PORT] [--hosts FILE] [--json-api FILE]';

function parseArgs(argv) {
  const opts = { port: 0, host: '127.0.0.1', data: path.join(__dirname, 'data'), relay: '127.0.0.1:5055', hosts: null, jsonApi: null };
  for (let i = 0; i < argv.length; ++i) {
    let [name, value] = argv[i].split(/=(.*)/s);
    if (name === '--help' || name === '-h') {
      process.stdout.write(USAGE + '\n');
      process.exit(0);
    }
    if (!['--port', '--host', '--data', '--relay', '--hosts', '--json-api'].includes(name)) throw new Error(`unknown option ${argv[i]}`);
    if (value === undefined) {
      if (i + 1 >= argv.length) throw new Error(`${name} needs a value`);
      value = argv[++i];
    }
    if (name === '--port') {
      if (!/^[0-9]{1,5}$/.test(value) || Number(value) > 65535) throw new Error(`bad port ${value}`);
      opts.port = Number(value);
    } else if (name === '--relay') {
      const m = /^(\[[0-9A-Fa-f:.]+\]|[^:\s\[\]]+):([0-9]{1,5})$/.exec(value);
      if (!m || Number(m[2]) < 1 || Number(m[2]) > 65535) throw new Error(`bad relay address ${value} (HOST:PORT)`);
      opts.relay = value;
    } else if (name === '--hosts') {
      if (value === '') throw new Error('--hosts needs a value');
      opts.hosts = path.resolve(value);
    } else if (name === '--json-api') {
      if (value === '') throw new Error('--json-api needs a value');
      opts.jsonApi = path.resolve(value);
    } else if (name === '--host') {
      if (value === '') throw new Error('--host needs a value');
      opts.host = value;
    } else {
      if (value === '') throw new Error('--data needs a value');
      opts.data = path.resolve(value);
    }
  }
  return opts;
}

async function main() {
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2));
  } catch (e) {
    process.stderr.write(`backend: ${e.message}\n${USAGE}\n`);
    process.exit(2);
  }
  const backend = createBackend({
    dataDir: opts.data,
    seedFile: path.join(__dirname, 'seed.json'),
    assetsDir: process.env.QV_ASSETS_DIR || path.resolve(__dirname, '..', '..', '..', 'assets'),
    hostsFile: opts.hosts,
    jsonApiFile: opts.jsonApi,
  });
  // The matchmaker attaches to backend.server before it listens.
  const matchmaker = createMatchmaker(backend, { relay: opts.relay });
  const url = await backend.listen(opts.port, opts.host);

  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    Promise.all([matchmaker.close(), backend.close()]).then(() => process.exit(0));
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  process.stdout.write(`backend listening ${url}\n`);
}

main().catch((e) => {
  process.stderr.write(`backend: ${e && e.message}\n`);
  process.exit(1);
});
