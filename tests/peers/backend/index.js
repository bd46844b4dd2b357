#!/usr/bin/env node
'use strict';
// The local backend: a test peer that plays the game's web service and its matchmaker on loopback.
//
//   node tests/peers/backend [--port N] [--host ADDR] [--data DIR] [--relay HOST:PORT]
//
//   --port  0 (the default) takes a free port
//   --host  127.0.0.1 by default
//   --data  the data folder, default data/ beside this file (git-ignored); it holds
//           backend.json, the accounts and their decks, seeded on the first start
//   --relay the battle host's address that match replies name, 127.0.0.1:5055 by default (the
//           host takes a free port unless told one: pass the one it listens on)
//
// When ready it prints exactly one line on stdout, "backend listening http://HOST:PORT/", and
// one line per request (method, path, status) and per matchmaker event on stderr. SIGTERM or SIGINT stops it cleanly.
//
// Sample accounts: every entry of seed.json beside this file (its "email" and "password"),
// seeded from the app package's sample records (assets/, or $QV_ASSETS_DIR):
//   tester@example.com  the user of -SyncFrameFile/test_login_result.json
//   rival@example.com   the same decks and items under user id "user-0002", for a second player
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
// The matchmaker (lib/matchmaker.js) is a Socket.IO server on the same port, path /socket.io/,
// WebSocket transport only; its events and keys are described there.
const path = require('path');
const { createBackend } = require('./lib/backend');
const { createMatchmaker } = require('./lib/matchmaker');

const USAGE = 'usage: node tests/peers/backend [--port N] [--host ADDR] [--data DIR] [--relay HOST:PORT]';

function parseArgs(argv) {
  const opts = { port: 0, host: '127.0.0.1', data: path.join(__dirname, 'data'), relay: '127.0.0.1:5055' };
  for (let i = 0; i < argv.length; ++i) {
    let [name, value] = argv[i].split(/=(.*)/s);
    if (name === '--help' || name === '-h') {
      process.stdout.write(USAGE + '\n');
      process.exit(0);
    }
    if (!['--port', '--host', '--data', '--relay'].includes(name)) throw new Error(`unknown option ${argv[i]}`);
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
