'use strict';
// The JSON endpoint of the client's JSON web components (only with --json-api FILE). The
// settings file is JSON: {"aes_key": "<key text>", "jwt_public_key": "<PEM file>",
// "form_field": "<name>"}; the PEM path is relative to the settings file. Without "aes_key"
// only plain bodies are taken; without "jwt_public_key" no token is checked.
//
//   POST json/<name>  body: the request JSON, or the Base64 text of its encryption (AES-128-CBC,
//                     key = the UTF-8 key text cut or zero-filled to 16 bytes, IV = the key);
//                     "Authorization: <token>" (the bare token, no scheme word), an RS256 JSON
//                     Web Token with "iss" "client" and an "exp" still ahead, signed by the
//                     private key of jwt_public_key; else 401 {"message":"Unauthorized"}
//   POST form/<name>  the same request in the one URL-encoded form field form_field; no token;
//                     the answer's "fields" holds the form's other fields
//   GET  json/<name>  -> {"code":1,"packet":<name>,"query":{<the query's members as text>}}
// The POST answer is {"code":1,"packet":<name>,"recv":<the request>,"in_flight":N}, encrypted
// the way the request was; N counts the POST requests of this endpoint being answered at once,
// this one included. Request members that steer the answer: "delay_ms" (up to 5000) waits that
// long first; "reply":"garbage" answers a text that is neither Base64 nor JSON. A body that
// does not decrypt or is no JSON object answers 400. Keys and bodies are never logged.
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { fail, parseForm } = require('./web');

const MAX_DELAY_MS = 5000;
const utf8 = new TextDecoder('utf-8', { fatal: true });

function loadJsonApi(file) {
  const s = JSON.parse(fs.readFileSync(file, 'utf8'));
  const out = { aesKey: null, publicKey: null, formField: 'data' };
  if (s.aes_key !== undefined) {
    if (typeof s.aes_key !== 'string') throw new Error(`${file}: "aes_key" must be text`);
    out.aesKey = Buffer.alloc(16);
    Buffer.from(s.aes_key, 'utf8').copy(out.aesKey, 0, 0, 16);
  }
  if (s.jwt_public_key !== undefined) {
    out.publicKey = crypto.createPublicKey(fs.readFileSync(path.resolve(path.dirname(file), String(s.jwt_public_key))));
  }
  if (s.form_field !== undefined) out.formField = String(s.form_field);
  return out;
}

class JsonApi {
  constructor(settings) {
    this.s = settings;
    this.inFlight = 0;
  }

  // Whether the token is an RS256 token of the client, signed by the configured key and live.
  tokenOk(token) {
    if (!this.s.publicKey) return true;
    const parts = String(token || '').split('.');
    if (parts.length !== 3) return false;
    try {
      const header = JSON.parse(Buffer.from(parts[0], 'base64url').toString('utf8'));
      const claims = JSON.parse(Buffer.from(parts[1], 'base64url').toString('utf8'));
      if (!header || header.alg !== 'RS256') return false;
      if (!claims || claims.iss !== 'client' || !Number.isInteger(claims.exp)) return false;
      if (claims.exp <= Math.floor(Date.now() / 1000)) return false;
      const sig = Buffer.from(parts[2], 'base64url');
      return crypto.verify('sha256', Buffer.from(`${parts[0]}.${parts[1]}`), this.s.publicKey, sig);
    } catch {
      return false;
    }
  }

  // The request object and whether it came encrypted.
  open(text) {
    let plain = text;
    let encrypted = false;
    if (!text.trimStart().startsWith('{')) {
      if (!this.s.aesKey || !/^[A-Za-z0-9+/]*={0,2}$/.test(text) || text.length % 4 !== 0) {
        throw fail(400, { message: 'Malformed body' });
      }
      try {
        const d = crypto.createDecipheriv('aes-128-cbc', this.s.aesKey, this.s.aesKey);
        plain = utf8.decode(Buffer.concat([d.update(Buffer.from(text, 'base64')), d.final()]));
      } catch {
        throw fail(400, { message: 'Malformed body' });
      }
      encrypted = true;
    }
    let v;
    try {
      v = JSON.parse(plain);
    } catch {
      throw fail(400, { message: 'Malformed body' });
    }
    if (!v || typeof v !== 'object' || Array.isArray(v)) throw fail(400, { message: 'Malformed body' });
    return { request: v, encrypted };
  }

  seal(obj, encrypted) {
    const text = JSON.stringify(obj);
    if (!encrypted) return { status: 200, raw: Buffer.from(text, 'utf8'), type: 'text/json; charset=utf-8' };
    const c = crypto.createCipheriv('aes-128-cbc', this.s.aesKey, this.s.aesKey);
    const b64 = Buffer.concat([c.update(text, 'utf8'), c.final()]).toString('base64');
    return { status: 200, raw: Buffer.from(b64, 'latin1'), type: 'text/plain; charset=utf-8' };
  }

  async answer(name, text, extra) {
    const { request, encrypted } = this.open(text);
    this.inFlight += 1;
    try {
      const inFlight = this.inFlight;
      const delay = Math.min(Math.max(Number(request.delay_ms) || 0, 0), MAX_DELAY_MS);
      if (delay > 0) await new Promise((r) => setTimeout(r, delay));
      if (request.reply === 'garbage') {
        return { status: 200, raw: Buffer.from('%%% not a reply %%%', 'latin1'), type: 'text/plain' };
      }
      return this.seal({ code: 1, packet: name, recv: request, in_flight: inFlight, ...extra }, encrypted);
    } finally {
      this.inFlight -= 1;
    }
  }

  routes() {
    const text = (body) => {
      try {
        return utf8.decode(body);
      } catch {
        throw fail(400, { message: 'Malformed body' });
      }
    };
    return [
      {
        method: 'POST', path: ['json', ':name'], raw: true,
        run: ({ req, params, raw }) => {
          if (!this.tokenOk(req.headers.authorization)) throw fail(401, { message: 'Unauthorized' });
          return this.answer(params[0], text(raw));
        },
      },
      {
        method: 'POST', path: ['form', ':name'], raw: true,
        run: ({ params, raw }) => {
          const form = parseForm(raw, 'form body');
          const v = form.get(this.s.formField);
          if (v === undefined) throw fail(400, { message: `Missing form field ${this.s.formField}` });
          form.delete(this.s.formField);
          return this.answer(params[0], v, { fields: Object.fromEntries(form) });
        },
      },
      {
        method: 'GET', path: ['json', ':name'],
        run: ({ params, query }) => ({ status: 200, body: { code: 1, packet: params[0], query: Object.fromEntries(query) } }),
      },
    ];
  }
}

module.exports = { JsonApi, loadJsonApi };
