// The cloud back office of the test run: a real Parse Server on the test
// PostgreSQL server, over HTTPS on 127.0.0.1. Started by tools/test-servers.sh
// with PARSE_PORT, PARSE_DB, PARSE_CERT, PARSE_KEY, PARSE_APP_ID,
// PARSE_REST_KEY, PARSE_MASTER_KEY, PARSE_MAIL_LOG and PARSE_LOG_DIR; it creates the
// classes and seeds them with the master key, then prints "ready".
const fs = require('fs');
const https = require('https');
const express = require('express');
const { ParseServer } = require('parse-server');

const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(name + ' is not set');
  return v;
};
const port = Number(env('PARSE_PORT'));
const serverURL = `https://127.0.0.1:${port}/parse`;
const mailLog = env('PARSE_MAIL_LOG');

// Password-reset and verification mails are written to a file, not sent.
const recordingMail = {
  sendMail: async (mail) => fs.appendFileSync(mailLog, JSON.stringify({ to: mail.to, subject: mail.subject }) + '\n'),
  sendPasswordResetEmail: async ({ user }) =>
    fs.appendFileSync(mailLog, JSON.stringify({ reset: user.get('email') }) + '\n'),
  sendVerificationEmail: async () => {},
};

async function main() {
  const server = new ParseServer({
    databaseURI: env('PARSE_DB'),
    appId: env('PARSE_APP_ID'),
    masterKey: env('PARSE_MASTER_KEY'),
    restAPIKey: env('PARSE_REST_KEY'),
    serverURL,
    publicServerURL: serverURL,
    appName: 'mirvalt-test',
    allowClientClassCreation: false,
    emailAdapter: recordingMail,
    logLevel: 'error',
    logsFolder: env('PARSE_LOG_DIR'),   // never into the checkout
    silent: true,
  });
  await server.start();
  const app = express();
  app.use('/parse', server.app);
  const tls = { key: fs.readFileSync(env('PARSE_KEY')), cert: fs.readFileSync(env('PARSE_CERT')) };
  await new Promise((resolve) => https.createServer(tls, app).listen(port, '127.0.0.1', resolve));
  await seed();
  console.log('ready');
}

// Over the REST interface with the master key, as an administrator would.
async function seed() {
  const call = async (method, path, body) => {
    const r = await fetch(serverURL + path, {
      method,
      headers: { 'X-Parse-Application-Id': env('PARSE_APP_ID'), 'X-Parse-Master-Key': env('PARSE_MASTER_KEY'),
                 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await r.json();
    if (r.status >= 300) throw new Error(`${method} ${path}: ${r.status} ${JSON.stringify(json)}`);
    return json;
  };
  const classes = ['UserProducts', 'Products', 'Messages', 'Actions', 'SaleRestrictDates', 'WhiteFSRRAID',
                   'PartnerOptions', 'Partners', 'AlcoMRC', 'Monitor'];
  for (const name of classes) await call('POST', '/schemas/' + name, { className: name });
  const add = (cls, fields) => call('POST', '/classes/' + cls, fields);
  const date = (iso) => ({ __type: 'Date', iso });
  await add('Partners', { PartnerCod: '', PartnerName: 'Партнёр по умолчанию', SuperPass: 'cloud-master' });
  await add('Partners', { PartnerCod: 'Вескадо', PartnerName: 'Вескадо', SupportMail: 'help@example.org' });
  await add('AlcoMRC', { productVCode: '200', extProductVCode: '212,229', price: 349.5, capacity: 0.5,
                         alcVolume: 40, startDate: date('2024-01-01T00:00:00.000Z') });
  const sent = date('2024-12-25T11:05:00.000Z');
  await add('Messages', { partnerCod: 'Вескадо', userCod: '7', message: 'Для кассира 7', messageDate: sent });
  await add('Messages', { partnerCod: 'Вескадо', userCod: 'ALL', message: 'Для всех', messageDate: sent });
  await add('Messages', { partnerCod: 'Вескадо', userCod: '8', message: 'Для кассира 8', messageDate: sent });
  await add('Messages', { partnerCod: 'Другой', userCod: 'ALL', message: 'Чужой партнёр', messageDate: sent });
  await add('Products', { barcode: '4600000000015', name: 'Пиво облачное', productType: 2, alcCodes: ['0123'] });
  await call('PUT', '/config', { params: { MRCDate: date('2024-06-01T09:00:00.000Z') } });
  for (const [name, rights] of [['cashier', { CanEdit: 'true', CanCreate: 'True' }], ['other', {}]]) {
    const user = await call('POST', '/users', { username: name, password: 'secret', email: name + '@example.org' });
    await call('PUT', '/users/' + user.objectId, { PartnerCod: 'Вескадо', ...rights });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
