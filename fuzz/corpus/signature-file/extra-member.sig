{
  "format": 1,
  "identifier": "app.vorlane.fuzz",
  "imageSHA256": "9781e16b07f61b7be383c16a023440e3b0d294cf779550c7072a1c6442efbf31",
  "signature": "YZAeXK+yTVEwrELAuQbm+De4bpSApmmI6BT7eQA2z6ZxRc2LtjXa6NXZKK9JbsVzpmvg6bAv2Wa9QEIuAylSAA==",
  "signerKey": "PUAXw+hDiVqStwqnTRt+vJyYLM8uxJaMwM1V8Sr0Zgw=",
  "team": "VORLANEHOSTQA",
  "teamCertificate": "AU20hFANgXU81S8660n322oE+JV74R+pQPEGNrdFQ2lO8ZbxsFZ7MSxPM+VZyMOFDcKuAF9we/DPdrIS/b+5Cg=="
}