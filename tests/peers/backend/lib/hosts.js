'use strict';
// The battle hosts: who they are (the --hosts file), what each last reported, and the games the
// matchmaker gave them, with the host API they call (routes below, described in index.js).
//
// A game is kept in the data file from the moment it is made until long after it ended, so a
// result posted after a restart still counts once. Reports live in memory: after a restart a
// host gets games again once it has reported.
const crypto = require('crypto');
const fs = require('fs');
const { deckJson } = require('./store');
const { fail } = require('./web');

// A host that missed three reports in a row is taken as gone and gets no new games.
const REPORT_STALE_MS = 15000;
// A game nobody logged into yet counts for its host for this long: its players may still come.
const UNCLAIMED_MS = 60000;
// Ended games kept for repeated result posts; the oldest go first.
const MAX_ENDED_GAMES = 1000;
const MODE_NAMES = ['Single', 'VS', 'Coper'];
const ADDR = /^(\[[0-9A-Fa-f:.]+\]|[^:\s[\]]+):([0-9]{1,5})$/;
const KEY = /^[\x21-\x7e]+$/;

const refuse = (status, message) => fail(status, { message });

// True for "HOST:PORT" with a port of 1..65535.
function isAddr(v) {
  const m = typeof v === 'string' ? ADDR.exec(v) : null;
  return !!m && Number(m[2]) >= 1 && Number(m[2]) <= 65535;
}

const digest = (s) => crypto.createHash('sha256').update(String(s), 'utf8').digest();

// The hosts file: {"hosts":[{"name","key"}, ...]}. Error texts never quote the file's contents,
// which hold the keys.
function loadHosts(file) {
  let doc;
  try {
    doc = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    throw new Error(`${file}: ${e.code ? `cannot be read (${e.code})` : 'not readable JSON'}`);
  }
  const list = doc && Array.isArray(doc.hosts) ? doc.hosts : null;
  if (!list || list.length === 0) throw new Error(`${file}: "hosts" must list at least one host`);
  const names = new Set();
  const keys = new Set();
  return list.map((h, i) => {
    const name = h && typeof h.name === 'string' ? h.name : '';
    if (!/^[\x20-\x7e]{1,64}$/.test(name)) throw new Error(`${file}: host ${i + 1} needs a "name" of printable text`);
    if (!h || typeof h.key !== 'string' || !KEY.test(h.key)) {
      throw new Error(`${file}: host ${name} needs a "key" of printable text without spaces`);
    }
    if (names.has(name)) throw new Error(`${file}: host ${name} is listed twice`);
    if (keys.has(h.key)) throw new Error(`${file}: host ${name} shares its key with another host`);
    names.add(name);
    keys.add(h.key);
    return { name, digest: digest(h.key) };
  });
}

class HostDesk {
  constructor({ hosts, store, userOfAccessToken, log }) {
    this.store = store;
    this.userOfAccessToken = userOfAccessToken;
    this.say = log || ((line) => process.stderr.write(line + '\n'));
    // In the settings' order, which breaks ties.
    this.hosts = hosts.map((h) => ({ ...h, relayAddr: null, reported: 0, reportedAt: 0, reportSeq: 0 }));
    if (!store.data.games || typeof store.data.games !== 'object') store.data.games = {};
    this.games = store.data.games;
    // Game id -> the event number of its first login; in memory, ordered against reports.
    this.claims = new Map();
    this.seq = 0;
  }

  // The host whose key the request's bearer header carries, or null. Every host's key is
  // compared, each in constant time on digests of equal length.
  authenticate(req) {
    const m = /^Bearer +(\S+)\s*$/.exec(String(req.headers.authorization || ''));
    const got = digest(m ? m[1] : '');
    let found = null;
    for (const h of this.hosts) {
      if (crypto.timingSafeEqual(got, h.digest) && m) found = h;
    }
    return found;
  }

  // The games a host has in play: its last report, plus its games that report cannot have held:
  // those first logged into after it, and those nobody logged into yet (for a while).
  inPlay(host, now) {
    let n = host.reported;
    for (const id in this.games) {
      const g = this.games[id];
      if (g.host !== host.name || g.ended) continue;
      const claim = this.claims.get(id);
      if (claim !== undefined ? claim > host.reportSeq : now - g.made < UNCLAIMED_MS) ++n;
    }
    return n;
  }

  // The reported, live host with the fewest games in play; null when there is none.
  pick(now) {
    let best = null;
    let bestCount = Infinity;
    for (const h of this.hosts) {
      if (!h.relayAddr || now - h.reportedAt > REPORT_STALE_MS) continue;
      const n = this.inPlay(h, now);
      if (n < bestCount) {
        best = h;
        bestCount = n;
      }
    }
    return best;
  }

  // Makes a game of the given players (user ids) on a host: its mode, map and roster (decks and
  // ratings as they are now) are fixed here. The game, or null when no host can take it.
  makeGame({ id, mode, map, userIds }) {
    const now = Date.now();
    const host = this.pick(now);
    if (!host) return null;
    const players = userIds.map((userId) => {
      const a = this.store.byUserId(userId);
      const deck = a && a.decks.find((d) => d.id === a.user.selectedDeckId);
      return {
        user_id: userId,
        user_email: a ? a.user.email : '',
        rating: a ? a.user.mmr : 0,
        deck: deck ? deckJson(a, deck) : null,
      };
    });
    const game = { id, mode: MODE_NAMES[mode], map, host: host.name, players, made: now, ended: false };
    this.games[id] = game;
    this.store.save();
    this.say(`host: game ${id} to ${host.name}`);
    return { ...game, relayAddr: host.relayAddr };
  }

  gameFor(host, id) {
    const g = Object.prototype.hasOwnProperty.call(this.games, id) ? this.games[id] : null;
    if (!g) throw refuse(404, 'unknown game');
    if (g.host !== host.name) throw refuse(403, 'not this host');
    return g;
  }

  report(host, body) {
    const { relay_addr: addr, games } = body;
    if (!isAddr(addr)) throw refuse(400, 'relay_addr must be HOST:PORT');
    if (!Number.isInteger(games) || games < 0 || games > 1000000) throw refuse(400, 'games must be a whole number');
    if (host.relayAddr !== addr || host.reported !== games) this.say(`host: ${host.name} at ${addr} has ${games} games`);
    host.relayAddr = addr;
    host.reported = games;
    host.reportedAt = Date.now();
    host.reportSeq = ++this.seq;
    return { ok: true };
  }

  login(host, id, body) {
    const { user_id: userId, token } = body;
    if (typeof userId !== 'string' || typeof token !== 'string') throw refuse(400, 'user_id and token are required');
    const g = this.gameFor(host, id);
    if (g.ended) throw refuse(409, 'game ended');
    if (!g.players.some((p) => p.user_id === userId)) throw refuse(403, 'not a participant');
    if (this.userOfAccessToken(token) !== userId) throw refuse(403, 'token does not match');
    if (!this.claims.has(id)) this.claims.set(id, ++this.seq);
    return { game_id: g.id, game_mode: g.mode, map_id: g.map, players: g.players };
  }

  result(host, id, body) {
    const rec = body.result;
    if (!rec || typeof rec !== 'object' || Array.isArray(rec)) throw refuse(400, 'result must be the tick-end record object');
    const g = this.gameFor(host, id);
    if (g.ended) return { ok: true, applied: false };
    const game = rec.GAME && typeof rec.GAME === 'object' ? rec.GAME : {};
    const named = typeof game.win_user_id === 'string' ? game.win_user_id : '';
    const noWinner = named === '' || named === 'no_win_user_id';
    const ids = g.players.map((p) => p.user_id);
    if (!noWinner && !ids.includes(named)) throw refuse(400, 'the winner is not a participant');
    // user id -> the count it gains
    const gains = new Map();
    if (g.mode === 'VS') {
      for (const u of ids) gains.set(u, noWinner ? 'draw' : u === named ? 'win' : 'lose');
    } else if (!noWinner) {
      gains.set(named, 'win');
    }
    for (const [u, field] of gains) {
      const a = this.store.byUserId(u);
      if (a) a.user[field] += 1;
    }
    g.ended = true;
    g.endedAt = Date.now();
    this.claims.delete(id);
    this.prune();
    this.store.save();
    this.say(`host: game ${id} ended (${noWinner ? 'no winner' : `won by ${named}`})`);
    return { ok: true, applied: true };
  }

  prune() {
    const ended = Object.values(this.games).filter((g) => g.ended);
    if (ended.length <= MAX_ENDED_GAMES) return;
    ended.sort((a, b) => a.endedAt - b.endedAt);
    for (const g of ended.slice(0, ended.length - MAX_ENDED_GAMES)) delete this.games[g.id];
  }

  // Routes for the web handler: "host" routes need a host key, "json" ones a JSON object body.
  routes(fail) {
    this.fail = (status, message) => fail(status, { message });
    const r = (path, run) => ({ method: 'POST', path, host: true, json: true, run });
    return [
      r(['host', 'report'], ({ host, body }) => ({ status: 200, body: this.report(host, body) })),
      r(['host', 'games', ':id', 'login'], ({ host, params, body }) => ({ status: 200, body: this.login(host, params[0], body) })),
      r(['host', 'games', ':id', 'result'], ({ host, params, body }) => ({ status: 200, body: this.result(host, params[0], body) })),
    ];
  }
}

module.exports = { loadHosts, HostDesk, isAddr };
