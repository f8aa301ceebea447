#!/usr/bin/python3
"""An SMTP server for tests, on loopback only. It keeps every message it takes and notes what the client did.

Run with Debian's Python, which has python3-aiosmtpd:

    /usr/bin/python3 tests/support/smtp_server.py --port-file PORT_FILE --out-dir OUT_DIR [options]

    --port-file FILE     where the chosen port is written once the server listens (written whole, then renamed)
    --out-dir DIR        where the server writes what arrived (the folder must exist)
    --host HOST          address to listen on (127.0.0.1)
    --port N             port to listen on (0: a free port)
    --cert PEM --key PEM the server's certificate chain and key; needed by --starttls and --implicit-tls
    --starttls           offer STARTTLS
    --implicit-tls       TLS from the first byte (as on port 465)
    --auth MODE          none (default), offered (AUTH LOGIN and PLAIN offered, even without TLS) or required
                         (offered, and MAIL is refused until the client has authenticated)
    --mechanisms LIST    the AUTH mechanisms offered, comma-separated (LOGIN,PLAIN)
    --user U --password P   the one login that authentication accepts

It runs until it is sent SIGTERM or SIGINT. In OUT_DIR:

    message-N.eml        the bytes of message N (from 1) as the client sent them after DATA
    message-N.json       {"mail_from", "rcpt_tos", "auth_user", "subject", "from", "to", "date", "message_id",
                          "body" (base64 of the first text part's decoded bytes),
                          "attachments": [{"filename", "content_type", "content" (base64)}]}
    events.jsonl         one JSON object a line, as it happens: {"command": "EHLO"}, {"command": "AUTH",
                         "mechanism": "PLAIN"}, {"authenticated": "user"}, {"refused_login": "user"}

A plain server without AUTH for a shell script:

    /usr/bin/python3 tests/support/smtp_server.py --port-file /tmp/port --out-dir /tmp/mail &
"""

import argparse
import base64
import email
import email.policy
import json
import logging
import os
import signal
import ssl
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    """Writes the events and messages of every session into the output folder."""

    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.lock = threading.Lock()
        self.count = 0

    def event(self, **fields):
        with self.lock, open(os.path.join(self.out_dir, "events.jsonl"), "a", encoding="utf-8") as events:
            events.write(json.dumps(fields) + "\n")
            events.flush()

    def message(self, envelope, auth_user):
        with self.lock:
            self.count += 1
            stem = os.path.join(self.out_dir, "message-%d" % self.count)
        raw = envelope.original_content
        with open(stem + ".eml", "wb") as eml:
            eml.write(raw)
        summary = dict(mail_from=envelope.mail_from, rcpt_tos=envelope.rcpt_tos, auth_user=auth_user)
        summary.update(parsed(raw))
        with open(stem + ".json.part", "w", encoding="utf-8") as out:
            json.dump(summary, out)
        os.rename(stem + ".json.part", stem + ".json")


def parsed(raw):
    """What a mail reader makes of the message: decoded headers, the text and the attachments."""
    message = email.message_from_bytes(raw, policy=email.policy.default)
    result = dict(subject=str(message.get("Subject", "")), date=str(message.get("Date", "")),
                  message_id=str(message.get("Message-ID", "")), body=None, attachments=[])
    for field in ("From", "To"):
        header = message.get(field)
        address = header.addresses[0] if header is not None and header.addresses else None
        result[field.lower()] = dict(name=address.display_name, address=address.addr_spec) if address else None
    for part in message.walk():
        if part.is_multipart():
            continue
        content = base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii")
        if part.get_content_disposition() == "attachment":
            result["attachments"].append(dict(filename=part.get_filename(), content_type=part.get_content_type(),
                                              content=content))
        elif result["body"] is None:
            result["body"] = content
    return result


class Handler:
    def __init__(self, recorder):
        self.recorder = recorder

    async def handle_DATA(self, server, session, envelope):
        auth = session.auth_data
        login = auth.login.decode("utf-8", "replace") if isinstance(auth, LoginPassword) else None
        self.recorder.message(envelope, login)
        return "250 Message accepted for delivery"


class RecordingSMTP(SMTP):
    """Notes each command the client sends (its verb only, and the mechanism of AUTH) before it is handled."""

    def __init__(self, *args, recorder, **kwargs):
        super().__init__(*args, **kwargs)
        for verb, method in list(self._smtp_methods.items()):
            self._smtp_methods[verb] = self._recording(verb, method, recorder)

    @staticmethod
    def _recording(verb, method, recorder):
        async def record_and_call(arg):
            fields = dict(command=verb)
            if verb == "AUTH" and arg:
                fields["mechanism"] = arg.split()[0].upper()
            recorder.event(**fields)
            return await method(arg)
        return record_and_call


class FreePortController(Controller):
    """Listens on the port asked for, 0 meaning any free one, and learns which it got before the server is used."""

    def __init__(self, handler, recorder, **kwargs):
        self.recorder = recorder
        super().__init__(handler, **kwargs)

    def factory(self):
        return RecordingSMTP(self.handler, recorder=self.recorder, **self.SMTP_kwargs)

    def _create_server(self):
        async def create():
            server = await self.loop.create_server(self._factory_invoker, host=self.hostname, port=self.port,
                                                   ssl=self.ssl_context)
            self.port = server.sockets[0].getsockname()[1]
            return server
        return create()


def authenticator(recorder, user, password):
    def check(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode("utf-8", "replace")
        if auth_data.login == user.encode() and auth_data.password == password.encode():
            recorder.event(authenticated=login)
            return AuthResult(success=True, auth_data=auth_data)
        recorder.event(refused_login=login)
        return AuthResult(success=False, handled=False)
    return check


def server_context(args):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    return context


def main():
    parser = argparse.ArgumentParser(description="SMTP server for tests")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--starttls", action="store_true")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--auth", choices=("none", "offered", "required"), default="none")
    parser.add_argument("--mechanisms", default="LOGIN,PLAIN")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    args = parser.parse_args()

    # The server's own warnings (AUTH without TLS, which the tests want) would only clutter the test output.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    recorder = Recorder(args.out_dir)
    options = dict(hostname=args.host, port=args.port, server_hostname="kyt-test-smtp")
    if args.starttls:
        options["tls_context"] = server_context(args)
    if args.implicit_tls:
        options["ssl_context"] = server_context(args)
    if args.auth != "none":
        # Offered in clear text too: a client that must not send its password without TLS is tested against it.
        options.update(authenticator=authenticator(recorder, args.user, args.password), auth_require_tls=False,
                       auth_required=args.auth == "required",
                       auth_exclude_mechanism=[m for m in ("LOGIN", "PLAIN") if m not in args.mechanisms.split(",")])
    controller = FreePortController(Handler(recorder), recorder, **options)
    controller.start()

    with open(args.port_file + ".part", "w", encoding="ascii") as port_file:
        port_file.write(str(controller.port))
    os.rename(args.port_file + ".part", args.port_file)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    while not stop.wait(0.2):
        pass
    controller.stop()


if __name__ == "__main__":
    main()
