vorlane-image-signature
