{
  "identifier": "app.vorlane.fuzz",
  "imageSHA256": "349626652bbf0bcc6a14cead3b1b1940a9dc5d58c9b36b2309c1e9dbc67093e7",
  "signature": "+e75v4h7dEe9inEh9I9joZQrvDRHiLm3FsLlJmiUW3gQ9mt4yDvitcxmwJ34vSrZsrx8TM4S2dnrnnSS8bk6Cg==",
  "signerKey": "PUAXw+hDiVqStwqnTRt+vJyYLM8uxJaMwM1V8Sr0Zgw=",
  "team": "VORLANEHOSTQA",
  "teamCertificate": "AU20hFANgXU81S8660n322oE+JV74R+pQPEGNrdFQ2lO8ZbxsFZ7MSxPM+VZyMOFDcKuAF9we/DPdrIS/b+5Cg=="
}