'use strict';
// The web service: routes, bearer check, bounded bodies and the error bodies the client's reply
// check reads. Error bodies are deterministic by kind:
//   login refused                   -> "errorMsg" and "message"
//   no or bad token or host key, malformed input, a host API refusal -> "message" only
//   a deck change the account forbids -> "errorMsg" only
//   unknown path, wrong method, body too large -> neither
const fs = require('fs');
const path = require('path');
const { checkPassword } = require('./auth');
const { SLOTS, orbOf, dragonOf, deckJson, userJson } = require('./store');

const MAX_BODY_BYTES = 1 << 20;
const COOKIE = 'Refresh';
const utf8 = new TextDecoder('utf-8', { fatal: true });

class HttpError extends Error {
  constructor(status, body, headers) {
    super(`HTTP ${status}`);
    this.status = status;
    this.body = body;
    this.headers = headers || {};
  }
}

const fail = (status, fields, headers) => new HttpError(status, { statusCode: status, ...fields }, headers);
const badInput = (message) => fail(400, { message });
const unauthorized = () => fail(401, { message: 'Unauthorized' });

// "a=1&b=x%20y" -> Map; a malformed escape or bytes that are no UTF-8 are refused. The first of
// a repeated name counts.
function parseForm(bytes, what) {
  let s;
  try {
    s = utf8.decode(bytes);
  } catch {
    throw badInput(`Malformed ${what}`);
  }
  const out = new Map();
  if (s === '') return out;
  for (const part of s.split('&')) {
    if (part === '') continue;
    const eq = part.indexOf('=');
    const raw = eq < 0 ? [part, ''] : [part.slice(0, eq), part.slice(eq + 1)];
    let name, value;
    try {
      [name, value] = raw.map((r) => decodeURIComponent(r.replace(/\+/g, ' ')));
    } catch {
      throw badInput(`Malformed ${what}`);
    }
    if (!out.has(name)) out.set(name, value);
  }
  return out;
}

function parseCookies(header) {
  const out = new Map();
  for (const part of String(header || '').split(';')) {
    const eq = part.indexOf('=');
    if (eq < 0) continue;
    const name = part.slice(0, eq).trim();
    if (!out.has(name)) out.set(name, part.slice(eq + 1).trim());
  }
  return out;
}

function bearer(req) {
  const m = /^Bearer +(\S+)\s*$/.exec(String(req.headers.authorization || ''));
  return m ? m[1] : null;
}

// The body, at most MAX_BODY_BYTES; a larger one is refused before it is read whole.
function readBody(req) {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > MAX_BODY_BYTES) {
      req.resume();
      reject(fail(413, {}));
      return;
    }
    const chunks = [];
    let size = 0;
    let done = false;
    req.on('data', (c) => {
      if (done) return;
      size += c.length;
      if (size > MAX_BODY_BYTES) {
        // The rest is read and dropped, so the client gets the reply rather than a reset.
        done = true;
        chunks.length = 0;
        reject(fail(413, {}));
        return;
      }
      chunks.push(c);
    });
    req.on('end', () => {
      if (!done) resolve(Buffer.concat(chunks));
      done = true;
    });
    req.on('error', (e) => {
      if (!done) reject(e);
      done = true;
    });
  });
}

// A JSON object body, as the battle hosts send.
function jsonOf(req, body) {
  const type = String(req.headers['content-type'] || 'application/json');
  if (!/^application\/json\b/i.test(type)) throw fail(415, { message: 'Expected a JSON body' });
  let v;
  try {
    v = JSON.parse(utf8.decode(body));
  } catch {
    throw badInput('Malformed JSON body');
  }
  if (!v || typeof v !== 'object' || Array.isArray(v)) throw badInput('Expected a JSON object body');
  return v;
}

// A form body: an URL-encoded one, which is what the client sends.
function formOf(req, body) {
  const type = String(req.headers['content-type'] || 'application/x-www-form-urlencoded');
  if (body.length > 0 && !/^application\/x-www-form-urlencoded\b/i.test(type)) {
    throw fail(415, { message: 'Expected an URL-encoded form body' });
  }
  return parseForm(body, 'form body');
}

function takeOf(query) {
  const raw = query.get('take');
  if (raw === undefined || raw === '' || raw === '0') return Infinity;
  if (!/^[0-9]{1,9}$/.test(raw)) throw badInput('take must be a whole number');
  return Number(raw);
}

function refreshCookie(tok, seconds) {
  return `${COOKIE}=${tok}; Path=/; HttpOnly; SameSite=Strict; Max-Age=${seconds}`;
}
const clearCookie = () => `${COOKIE}=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0`;

function json(body, headers) {
  return { status: 200, body, headers };
}

// The routes. A path is its segments after decoding; ":x" matches any one segment (also empty).
function routes(ctx) {
  const { store, tokens, settings } = ctx;

  const signedIn = (userId, extra) => {
    const headers = { 'Set-Cookie': refreshCookie(tokens.refresh.issue(userId), tokens.refreshSeconds), ...extra };
    return json({ accessToken: tokens.access.issue(userId) }, headers);
  };

  const deckOf = (account, id) => {
    const deck = account.decks.find((d) => d.id === id);
    if (!deck) throw fail(404, { errorMsg: `No such deck: ${id}` });
    return deck;
  };

  return [
    {
      method: 'POST', path: ['auth', 'signin'], form: true,
      run: ({ form }) => {
        const email = form.get('email');
        const password = form.get('password');
        if (email === undefined || password === undefined) throw badInput('email and password are required');
        const account = store.byEmail(email);
        if (!checkPassword(password, account && account.password)) {
          throw fail(401, { errorMsg: 'Login failed', message: 'Wrong e-mail or password' });
        }
        return signedIn(account.user.id);
      },
    },
    {
      method: 'POST', path: ['auth', 'refresh'],
      run: ({ req }) => {
        const userId = tokens.takeRefresh(parseCookies(req.headers.cookie).get(COOKIE));
        if (userId === null || !store.byUserId(userId)) throw fail(401, { message: 'Unauthorized' }, { 'Set-Cookie': clearCookie() });
        return signedIn(userId);
      },
    },
    {
      method: 'GET', path: ['auth', 'logout'], auth: true,
      run: ({ req, token }) => {
        tokens.access.drop(token);
        const refresh = parseCookies(req.headers.cookie).get(COOKIE);
        if (refresh) tokens.refresh.drop(refresh);
        return json({ success: true }, { 'Set-Cookie': clearCookie() });
      },
    },
    { method: 'GET', path: ['user', 'me'], auth: true, run: ({ account }) => json(userJson(account)) },
    {
      method: 'GET', path: ['nft', 'orb'], auth: true,
      run: ({ account, query }) => json({ list: account.orbs.slice(0, takeOf(query)) }),
    },
    {
      method: 'GET', path: ['nft', 'dragon'], auth: true,
      run: ({ account, query }) => json({ list: account.dragons.slice(0, takeOf(query)) }),
    },
    {
      method: 'PATCH', path: ['deck', ':id'], auth: true, form: true,
      run: ({ account, params, form }) => {
        const deck = deckOf(account, params[0]);
        const names = [...Array.from({ length: SLOTS }, (_, i) => `orbSlot${i + 1}Id`), 'dragon'];
        const missing = names.filter((n) => !form.has(n));
        if (missing.length) throw badInput(`Missing form fields: ${missing.join(', ')}`);
        const orbs = names.slice(0, SLOTS).map((n) => form.get(n));
        const dragon = form.get('dragon');
        orbs.forEach((id, i) => {
          if (id === '') return;
          if (!orbOf(account, id)) throw fail(400, { errorMsg: `Orb not owned: ${id}` });
          if (orbs.indexOf(id) !== i) throw fail(400, { errorMsg: `Orb twice in one deck: ${id}` });
        });
        if (dragon !== '' && !dragonOf(account, dragon)) throw fail(400, { errorMsg: `Dragon not owned: ${dragon}` });
        deck.orbs = orbs;
        deck.dragon = dragon;
        store.save();
        return json(deckJson(account, deck));
      },
    },
    {
      method: 'POST', path: ['deck', 'select', ':id'], auth: true,
      run: ({ account, params }) => {
        const deck = deckOf(account, params[0]);
        account.user.selectedDeckId = deck.id;
        store.save();
        return json({ selectedDeckId: deck.id });
      },
    },
    {
      method: 'GET', path: ['csv'],
      run: () => ({ status: 200, raw: fs.readFileSync(ctx.csvFile), type: 'application/json; charset=utf-8' }),
    },
    {
      method: 'GET', path: ['version.txt'],
      run: () => ({ status: 200, raw: Buffer.from(settings.version_text, 'utf8'), type: 'text/plain; charset=utf-8' }),
    },
    {
      method: 'GET', path: ['GameTables', ':name'],
      run: ({ params }) => {
        const name = params[0];
        // A plain file name of the table folder; nothing with a separator or a leading dot.
        if (!/^[A-Za-z0-9_][A-Za-z0-9_.-]*\.csv$/.test(name)) throw fail(404, {});
        const file = path.join(ctx.tablesDir, name);
        if (path.dirname(file) !== ctx.tablesDir) throw fail(404, {});
        let raw;
        try {
          raw = fs.readFileSync(file);
        } catch {
          throw fail(404, {});
        }
        return { status: 200, raw, type: 'text/csv; charset=utf-8' };
      },
    },
  ];
}

function match(route, segs) {
  if (route.path.length !== segs.length) return null;
  const params = [];
  for (let i = 0; i < segs.length; ++i) {
    if (route.path[i].startsWith(':')) params.push(segs[i]);
    else if (route.path[i] !== segs[i]) return null;
  }
  return params;
}

// The request target split into decoded path segments and the query.
function target(url) {
  const raw = String(url || '');
  if (!raw.startsWith('/')) throw badInput('Malformed address');
  const q = raw.indexOf('?');
  const p = q < 0 ? raw : raw.slice(0, q);
  let segs;
  try {
    segs = p.slice(1).split('/').map((s) => decodeURIComponent(s));
  } catch {
    throw badInput('Malformed address');
  }
  const query = parseForm(Buffer.from(q < 0 ? '' : raw.slice(q + 1), 'latin1'), 'address');
  return { path: p, segs, query };
}

// Only printable text of bounded length reaches the log.
function printable(s) {
  return String(s).slice(0, 200).replace(/[^\x20-\x7e]/g, '?');
}

function createHandler(ctx) {
  // The host API is there only when hosts are set up.
  const table = routes(ctx).concat(ctx.hostDesk ? ctx.hostDesk.routes() : [], ctx.jsonApi ? ctx.jsonApi.routes() : []);
  const log = ctx.log || ((line) => process.stderr.write(line + '\n'));

  const send = (req, res, r, logPath) => {
    const headers = { 'Cache-Control': 'no-store', ...(r.headers || {}) };
    let payload;
    if (r.raw !== undefined) {
      payload = r.raw;
      headers['Content-Type'] = r.type;
    } else {
      payload = Buffer.from(r.body === undefined ? '' : JSON.stringify(r.body), 'utf8');
      if (r.body !== undefined) headers['Content-Type'] = 'application/json; charset=utf-8';
    }
    headers['Content-Length'] = payload.length;
    if (r.close) headers.Connection = 'close';
    res.writeHead(r.status, headers);
    res.end(payload);
    // The path only: tokens travel in headers and bodies, which are never logged.
    log(`${printable(req.method)} ${printable(logPath)} ${r.status}`);
  };

  return async (req, res) => {
    let logPath = String(req.url || '').split('?')[0];
    try {
      const t = target(req.url);
      logPath = t.path;
      let params = null;
      let route = null;
      const allowed = [];
      for (const r of table) {
        const p = match(r, t.segs);
        if (!p) continue;
        allowed.push(r.method);
        if (r.method === req.method) {
          route = r;
          params = p;
          break;
        }
      }
      if (!route) {
        if (allowed.length) throw fail(405, {}, { Allow: allowed.join(', ') });
        throw fail(404, {});
      }
      const body = await readBody(req);
      const c = { req, params, query: t.query, token: null, account: null, form: null, host: null, body: null };
      if (route.host) {
        c.host = ctx.hostDesk.authenticate(req);
        if (!c.host) throw unauthorized();
      }
      if (route.auth) {
        c.token = bearer(req);
        const userId = ctx.tokens.access.user(c.token);
        c.account = userId === null ? null : ctx.store.byUserId(userId);
        if (!c.account) throw unauthorized();
      }
      if (route.form) c.form = formOf(req, body);
      if (route.json) c.body = jsonOf(req, body);
      if (route.raw) c.raw = body;
      send(req, res, await route.run(c), logPath);
    } catch (e) {
      if (e instanceof HttpError) {
        // A refused body is not read on: the connection ends after the reply.
        send(req, res, { status: e.status, body: e.body, headers: e.headers, close: e.status === 413 }, logPath);
        return;
      }
      log(`error: ${printable(req.method)} ${printable(logPath)}: ${printable(e && e.message)}`);
      if (!res.headersSent) send(req, res, { status: 500, body: { statusCode: 500, message: 'Internal error' } }, logPath);
      else res.destroy();
    }
  };
}

module.exports = { createHandler, parseForm, fail, MAX_BODY_BYTES };
